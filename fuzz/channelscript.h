#pragma once
// The input of the writers' fuzz target: a file name, then channels as
// AddChannel takes them, one by one or in runs (so that a short input can
// make many transponders and networks).
//
//   u8 n, n % 100 bytes: the file name (characters other than letters,
//      digits, '.', '-' and '_' read as '_'; empty reads as "list")
//   then, until the input ends, records:
//     u8 kind: bit 0 set = a run
//     channel: u8 flags (bit 0 radio, bit 1 scrambled), i32 network id,
//              u8 air mode, i32 frequency, u8 modulation, i32 symbol rate,
//              i32 bandwidth, i32 channel number, text16 service name,
//              text16 network name (text16: u16 length, then the bytes)
//     run only: u16 count, i32 frequency step, i32 channel number step,
//               u8 networks: channel k goes to network id + k % (networks + 1);
//               a run stops once the script's names hold 256 KiB
// Numbers are little-endian.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzzinput.h"

struct sScriptChannel {
    int32_t networkId = 0;
    std::string networkName;
    uint8_t airMode = 0;
    int32_t frequency = 0;
    uint8_t modulation = 0;
    int32_t symbolRate = 0;
    int32_t bandwidth = 0;
    std::string serviceName;
    int32_t channelNumber = 0;
    bool scrambled = false;
    bool radio = false;
};

struct sChannelScript {
    std::string fileName;
    std::vector<sScriptChannel> channels;
};

// Reads the script; stops adding channels at maxChannels.
sChannelScript ReadChannelScript(cFuzzInput& in, std::size_t maxChannels);

// The bytes of a script of single channels (for seeds made from fixtures).
std::string WriteChannelScript(const sChannelScript& script);
