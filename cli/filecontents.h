// The texts of the files a run writes, all made before any is written, so
// that a format's refusal writes nothing.
#pragma once

#include <string>
#include <vector>

#include "channellist/channellist.h"
#include "channellist/formats/exportformats.h"
#include "cli/cliargs.h"
#include "cli/clienvironment.h"
#include "cli/outputplan.h"
#include "cli/runtexts.h"

// The headers' version and date, the channel filter and the code page the
// command line asks for.
sExportSettings ExportSettingsOf(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts,
                                 const std::string& source);

// Makes the text of each file: every network's part of it, put together
// (Kaffeine's sections one after the other, or merged into the file that is
// there). False when a format refuses the scan or the file to merge into
// cannot be read, with the reasons told.
bool MakeContents(const std::vector<sExportFile>& files, const sCliEnvironment& environment, const sRunTexts& texts,
                  cChannelList& scan, sExportSettings settings, std::vector<std::string>& contents);
