// Reading a file into the model by its content, or as the format a user
// named: the one road of kelvarro-cli's inputs and of a file dropped on the
// window. The file's head tells its format (detect.h); the format's row
// (inputformats.h) reads it. Every refusal names the file and what it is.
//
// The bounds: a format read from bytes is read whole, at most
// kMaxInputFileBytes; the Viewer's registry export is read as it comes, one
// line at a time (regfile.h bounds a line). A file that is not text, such
// as /dev/zero, is refused from its head, before more is read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "channellist/bytesource.h"
#include "channellist/channellist.h"
#include "channellist/formats/detect.h"
#include "channellist/formats/inputformats.h"
#include "channellist/formats/tuningfilereader.h"

// A file read whole holds some thousand lines; this leaves room for many.
constexpr std::size_t kMaxInputFileBytes = std::size_t(64) << 20;

// The reader of the Viewer's registry export: it lives above the formats
// (viewer/) and is handed in by each face. It reads `source` (the file from
// its first byte) into `scan`; false with `error` set when it cannot.
using ViewerExportReader = std::function<bool(cByteSource& source, cChannelList& scan, sTuningReadMessage& error)>;

struct sInputRequest {
    std::string name;    // the file as messages show it
    std::string program; // who reads: "kelvarro-cli does not read ..."
    // The format the user named: a row's name or kViewerExportFormat; empty:
    // told by the content.
    std::string format;
    // For the refusals of a named format: the option that named it
    // ("--dvbv5", "-I dvbv5") and the one that tells formats by content.
    std::string namedBy;
    std::string anyFormatOption = "--input";
    sTuningReadOptions options;
    ViewerExportReader readViewerExport; // empty: the Viewer's export is not read
};

enum class eInputOutcome {
    Read,         // the scan holds the file's content
    Refused,      // no reader ran: `refusal` says why
    ReaderFailed, // the format's reader stopped: `error` says where
};

struct sInputResult {
    eInputOutcome outcome = eInputOutcome::Refused;
    sFormatGuess guess;                // what the head showed
    std::string format;                // the format read
    const sInputFormat* row = nullptr; // its row; nullptr for the Viewer's export
    std::string refusal;               // one sentence: the file's name, what it is, what to do
    std::vector<sTuningReadMessage> warnings;
    sTuningReadMessage error;
    std::string bytes; // a file read whole, for messages quoting its lines
};

// Reads `source` into the empty list `scan`. A refused or failed read leaves
// `scan` empty.
sInputResult ReadInput(cByteSource& source, const sInputRequest& request, cChannelList& scan);
