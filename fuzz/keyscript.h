#pragma once
// The input of the import's fuzz target: the Viewer's TV and radio keys as a
// key tree, channel keys with values of any kind, size and content.
//
//   u8 flags: bit 0 the TV key cannot be opened, bit 1 the radio key cannot
//             be opened, bit 2 no TV key, bit 3 no radio key
//   then, until the input ends, channel keys:
//     u8 kind: bit 0 radio key (else TV), bit 1 the key cannot be opened,
//              bit 2 a run, bit 3 the key's name follows as text8 (else the
//              keys are named 0000, 0001, ... in each parent)
//     [text8 name]
//     u8 n: n % 16 values, each: u8 name (0 to 9: the Viewer's ten values in
//           reading order, else a text8 name follows), u8 kind (255: a u32
//           kind follows), text16 data bytes
//     run only: u16 count, i32 frequency step, i32 channel number step,
//               u8 networks: key k repeats this one with FREQUENCY and
//               CHANNEL_NUMBER stepped k times and NETWORK_ID + k % (networks + 1)
//               (where those are 4-byte REG_DWORD values); a run stops once
//               the runs' data hold 256 KiB
// text8: u8 length, then the bytes; text16: u16 length, then the bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzzinput.h"

extern const char* const kViewerValueNames[10];

struct sScriptValue {
    std::string name;
    uint32_t type = 0;
    std::string bytes;
};

struct sScriptKey {
    bool radio = false;
    bool openable = true;
    std::string name;
    std::vector<sScriptValue> values;
};

struct sKeyScript {
    bool tvOpenable = true;
    bool radioOpenable = true;
    bool tvExists = true;
    bool radioExists = true;
    std::vector<sScriptKey> keys;
};

// Reads the script; stops adding keys at maxKeys.
sKeyScript ReadKeyScript(cFuzzInput& in, std::size_t maxKeys);

// The bytes of a script (for seeds made from fixtures; no runs). Keys are
// written with their names.
std::string WriteKeyScript(const sKeyScript& script);
