// The command line of kelvarro-cli, read into what a run does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "channellist/localdate.h"
#include "channellist/formats/exportformats.h"
#include "channellist/viewer/regfilekeys.h"

enum class eCliCommand { Help, Version, List, Export };
enum class eListLayout { Table, Tsv };

// One file to write: a format and where it goes (none: standard output).
struct sCliOutput {
    const sExportFormat* format = nullptr;
    std::optional<std::string> path;

    bool ToStandardOutput() const { return !path || *path == "-"; }
};

struct sCliArgs {
    eCliCommand command = eCliCommand::Help;
    bool registry = false;                               // --registry
    std::optional<std::string> regFile;                  // --reg FILE ("-": standard input)
    eRegistryView registryView = eRegistryView::kEither; // --view 32|64
    // A tuning file of Linux DVB programs to read ("-": standard input).
    std::optional<std::string> dvbv5File;    // --dvbv5 FILE
    std::optional<std::string> channelsFile; // --channels FILE
    // A file of any format read, told by its content or named by -I.
    std::optional<std::string> inputFile;   // --input FILE
    std::optional<std::string> inputFormat; // -I NAME: a format's name, or "viewer"
    std::optional<std::string> networkName; // --network-name NAME
    std::optional<int32_t> fileNetworkId;   // --network-id ID
    eListLayout layout = eListLayout::Table;
    std::vector<sCliOutput> outputs;
    // --network as given: an id, a name or "all"; the scan decides which.
    std::optional<std::string> network;
    std::optional<std::string> versionText;
    std::optional<sLocalDate> date;
    bool tv = false;
    bool radio = false;
    bool freeToAirOnly = false;
    // --output-dir: one file per network and format in this folder.
    std::optional<std::string> outputDir;
    std::string country = "xx"; // --country, lower case
    bool force = false;         // --force: files in --output-dir may be written over
    // --merge: the file whose sections the kaffeine format adds or replaces.
    std::optional<std::string> mergeFile;

    // The file the scan is read from, whichever option names it; none: the registry.
    const std::optional<std::string>& InputPath() const
    {
        return inputFile ? inputFile : regFile ? regFile : dvbv5File ? dvbv5File : channelsFile;
    }

    bool AllNetworks() const { return network && *network == "all"; }
    // --codepage N: the ANSI code page of the scan's texts where the system
    // has none (Windows has its own).
    std::optional<unsigned> codePage;
};

// Reads the arguments after the program's name. False on a usage error, with
// `error` saying what is wrong.
bool ParseCliArgs(const std::vector<std::string>& args, sCliArgs& parsed, std::string& error);

// "20101004" as a date; none unless it is eight digits of a real day.
std::optional<sLocalDate> ParseDate(const std::string& text);

// A network id as `list` shows it (signed) or as the files' headers write it
// (unsigned 32 bits); none for anything else.
std::optional<int32_t> ParseNetworkId(const std::string& text);
