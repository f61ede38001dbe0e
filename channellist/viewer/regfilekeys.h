// The Viewer's keys as a registry export leaves them: what the reader of
// registry files (regfile.h) fills while it reads, and then hands to the
// import as a key source. Kept lean and quick, as an export may hold a
// hundred thousand channel keys: value names are held once, values in one
// small vector per key, and the channel keys (the bulk of any export) in a
// table of their own per Viewer key, by their name alone (nametable.h).
#pragma once

#include "channellist/viewer/keysource.h"
#include "channellist/viewer/memorykeysource.h"
#include "channellist/viewer/nametable.h"
#include "channellist/viewer/textcodec.h"
#include "channellist/viewer/valuebytes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Which of the registry's views an export's Viewer keys are read from.
enum class eRegistryView {
    kEither, // the 32-bit view where it holds channels, else the other
    k32,     // SOFTWARE\Wow6432Node\anysee, where the 32-bit Viewer writes on 64-bit Windows
    k64,     // SOFTWARE\anysee
};

// The Viewer's base key in each view, below HKEY_LOCAL_MACHINE.
extern const char* const kViewerBaseKey64;
extern const char* const kViewerBaseKey32;

// The view the keys were read from, and why.
struct sViewChoice {
    // k32 or k64; kEither when neither view holds a channel key (both were
    // looked at).
    eRegistryView read = eRegistryView::kEither;
    bool otherViewLeftOut = false;   // both views hold channel keys
    bool emptyView32Skipped = false; // the 32-bit view's keys hold no channel key, the other's do
};

class cRegFileKeys : public cRegistryKeySource {
public:
    // ---- filled by the reader; paths below HKEY_LOCAL_MACHINE, as written ----

    // Makes the key named by a key line (`folded`: its path upper-cased, as
    // the registry compares names) and the one the following values go to.
    // Only keys at or below one of the Viewer's base keys are kept.
    void EnterKey(const std::u16string& path, const std::u16string& folded);
    // Values that follow go nowhere (a deleted key, another root).
    void LeaveKey();
    // Deletes the key and every key below it.
    void DeleteKey(const std::u16string& folded);
    // A value of the current key; `data` as the registry's A-functions give
    // it (string kinds in the program's narrow text).
    void SetValue(const std::u16string& foldedName, uint32_t type, const std::string& data);
    void DeleteValue(const std::u16string& foldedName);

    // Once the file is read: chooses the view whose keys the import reads;
    // the channel keys' names are given in the codec's code page.
    sViewChoice Choose(eRegistryView view, const sTextCodec& codec = sTextCodec{});

    // Copies the chosen keys into a key tree in memory (tests and fuzzing).
    void CopyTo(cMemoryKeySource& keys) const;

    // ---- the key source, over the chosen view ----
    bool OpenKeyReadOnly(const std::string& path) override;
    void GetKeyNames(std::vector<std::string>& names) override;
    std::string ReadString(const std::string& name) override;
    int32_t ReadInteger(const std::string& name) override;
    void CloseKey() override;

private:
    // One value written, or a deletion of the values of its name written
    // before it (kDeletion set in `name`).
    struct sValue {
        uint32_t name = 0; // the id of its folded name
        uint32_t type = 0;
        cValueBytes data;

        static constexpr uint32_t kDeletion = 0x80000000u;
        static constexpr uint32_t kNoName = 0xFFFFFFFFu;
        uint32_t NameId() const { return name & ~kDeletion; }
        bool IsDeletion() const { return (name & kDeletion) != 0; }
    };
    struct sKey {
        // The name of the channel key at or above it, as first written (none
        // for keys above the channel keys).
        std::u16string channelName;
        uint64_t created = 0;
        std::vector<sValue> values;
        std::size_t valuesAfterTidying = 0;
    };
    // A channel key of the chosen view: its name as the A-functions give it,
    // and the key itself when the file names it (else only keys below it).
    struct sChannelKey {
        std::string name;
        sKey* key = nullptr;
    };
    struct sViewerKey {
        bool exists = false;
        std::vector<sChannelKey> channels; // in the registry's order
    };

    // The channel keys of one Viewer key (the TV or the radio key of one
    // view), by folded name; keys below them are among the other keys.
    using cChannelKeys = cNameTable<sKey>;
    // The Viewer keys, in the order of kViewerKeyPaths (regfilekeys.cpp).
    static constexpr std::size_t kViewerKeys = 4;

    // Keeps one value per name, the last written; drops deleted ones.
    static void Tidy(sKey& key);
    // The Viewer key whose channel key `folded` is, and where the channel
    // key's name starts in it; false for any other key.
    bool IsChannelKey(const std::u16string& folded, std::size_t& viewerKey, std::size_t& nameBegin) const;
    bool Exists(const std::u16string& folded) const;
    bool HoldsChannels(const std::u16string& base) const;
    void Gather(std::size_t viewerKey, sViewerKey& gathered);
    void TidyCurrent();
    const sValue* Find(const std::string& name);

    std::map<std::u16string, sKey> keys; // by folded path: all but the channel keys
    cChannelKeys channelKeys[kViewerKeys];
    uint64_t keysCreated = 0;
    sKey* current = nullptr;
    // The values per key that the last channel key held, reserved for the next one.
    std::size_t valuesPerKey = 0;
    std::unordered_map<std::u16string, uint32_t> valueNameIds;
    std::vector<std::u16string> valueNames; // folded, by id
    uint32_t firstNameId = 0;               // of the first value the last key with values held
    uint32_t expectedNameId = 0;            // of the value likely to come next
    // The ids of value names as the import asks for them (kNoName: none).
    std::unordered_map<std::string, uint32_t> askedNameIds;
    std::u16string askedName; // kept for its buffer
    // The names asked of the first channel key opened, in the order asked, and
    // the place of the next one asked of the open key.
    std::vector<std::pair<std::string, uint32_t>> askedInOrder;
    std::size_t nextAsked = 0;
    sTextCodec textCodec; // of the names Choose gives

    sViewerKey tv;
    sViewerKey radio;
    const sViewerKey* openViewerKey = nullptr;
    const sKey* openChannel = nullptr;
    std::size_t nextChannel = 0; // the channel key the import is expected to open next
};
