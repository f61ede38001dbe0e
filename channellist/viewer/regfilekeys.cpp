/*
 * Collects the keys and values of a registry export in a map sorted by upper-cased path, then
 * serves one registry view of them as a key source. Values are appended to the current key and,
 * when it is left, sorted and reduced to one per name. Choose then picks the view and gathers the
 * TV and radio channel lists, which point into the map. Opening and reading keys works on those
 * lists, so Choose has to come first and the map must not change after it.
 */
#include "channellist/viewer/regfilekeys.h"

#include "channellist/viewer/textcodec.h"
#include "channellist/viewer/viewerimport.h"
#include "winlib/registryvalue.h"

#include <algorithm>
#include <utility>

const char* const kViewerBaseKey64 = "SOFTWARE\\anysee";
const char* const kViewerBaseKey32 = "SOFTWARE\\Wow6432Node\\anysee";

namespace {

// Folded paths below HKEY_LOCAL_MACHINE.
const std::u16string kBase64 = u"SOFTWARE\\ANYSEE";
const std::u16string kBase32 = u"SOFTWARE\\WOW6432NODE\\ANYSEE";
const std::u16string kTvBelowBase = u"\\ANYSEE-T\\CHANNEL_TV";
const std::u16string kRadioBelowBase = u"\\ANYSEE-T\\CHANNEL_RADIO";

bool StartsWith(const std::u16string& text, const std::u16string& prefix)
{
    // A text shorter than the prefix compares unequal, so no length check is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Whether `folded` is `key` or lies below it.
bool AtOrBelow(const std::u16string& folded, const std::u16string& key)
{
    // The character after the key decides: SOFTWARE\ANYSEE2 starts with SOFTWARE\ANYSEE but goes
    // on with "2", not a backslash, and so is another key.
    return StartsWith(folded, key) && (folded.size() == key.size() || folded[key.size()] == u'\\');
}

// An ASCII name, as the import asks for its values, folded as the registry
// compares; none for other names.
bool FoldAscii(const std::string& name, std::u16string& folded)
{
    folded.clear();
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            // `folded` then holds the part before this character, so a caller must look at the
            // result first.
            return false;
        }
        folded += static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    }
    return true;
}

} // namespace

// Find searches a key's values by bisection, so a key has to be tidied before it stops being the
// current one. Afterwards there is no current key, and values are dropped until EnterKey names
// one.
void cRegFileKeys::TidyCurrent()
{
    if (current != nullptr) {
        Tidy(*current);
    }
    current = nullptr;
}

void cRegFileKeys::EnterKey(const std::u16string& path, const std::u16string& folded)
{
    TidyCurrent();
    if (!AtOrBelow(folded, kBase64) && !AtOrBelow(folded, kBase32)) {
        return;
    }
    sKey& key = keys[folded];
    // Only a key just inserted has 0 here, as the numbers given start at 1. A key named again in
    // the file keeps its number, its spelling and its values.
    if (key.created == 0) {
        key.created = ++keysCreated;
        for (const std::u16string* base : {&kBase64, &kBase32}) {
            for (const std::u16string* below : {&kTvBelowBase, &kRadioBelowBase}) {
                const std::u16string viewerKey = *base + *below + u'\\';
                if (StartsWith(folded, viewerKey)) {
                    // The offsets are found in the folded path but cut from the written one, so
                    // both must have the same length. For ...\CHANNEL_TV\0001\Sub in the 64-bit
                    // view the prefix has 36 characters and the next backslash is at 40, which
                    // gives "0001"; without a further backslash the name runs to the end.
                    const std::size_t end = std::min(folded.find(u'\\', viewerKey.size()), folded.size());
                    key.channelName = path.substr(viewerKey.size(), end - viewerKey.size());
                }
            }
        }
    }
    // Map entries stay where they are when others are inserted, so the pointer holds until its own
    // entry is erased.
    current = &key;
}

void cRegFileKeys::LeaveKey()
{
    TidyCurrent();
}

void cRegFileKeys::DeleteKey(const std::u16string& folded)
{
    // Comes before the erasing, as the current key may be among those erased and tidying it later
    // would touch freed memory.
    TidyCurrent();
    // The key and every key below it ("PATH\..." sorts between "PATH\" and "PATH]").
    keys.erase(folded);
    keys.erase(keys.lower_bound(folded + u'\\'), keys.lower_bound(folded + char16_t(u'\\' + 1)));
}

void cRegFileKeys::SetValue(const std::u16string& foldedName, uint32_t type, std::string data)
{
    if (current == nullptr) {
        return;
    }
    // A new name gets the count of names so far as its id, which is also its index in
    // `valueNames`; the two must grow together.
    const auto id = valueNameIds.emplace(foldedName, static_cast<uint32_t>(valueNames.size()));
    if (id.second) {
        valueNames.push_back(foldedName);
    }
    sValue value{id.first->second, type, std::move(data)};
    std::vector<sValue>& values = current->values;
    // The last entry is overwritten even when it is a deletion of the same name, since the newer
    // value overrides it anyway.
    if (!values.empty() && values.back().NameId() == value.NameId()) {
        values.back() = std::move(value);
        return;
    }
    values.push_back(std::move(value));
    // A key written over and over keeps to the size of its distinct names.
    if (values.size() > 2 * current->valuesAfterTidying + 16) {
        // An untidied key is first tidied at its 17th entry. If all 17 names differ, the next time
        // comes at the 51st (above 2 * 17 + 16), so the sorting stays cheap for each value added.
        Tidy(*current);
    }
}

void cRegFileKeys::DeleteValue(const std::u16string& foldedName)
{
    const auto id = valueNameIds.find(foldedName);
    if (current == nullptr || id == valueNameIds.end()) {
        return; // a name never written has no value to delete
    }
    // The deletion is appended as a marker instead of searching the values, which are unsorted at
    // this point; Tidy applies it. The mark takes the top bit of the id, so ids have to stay below
    // 0x80000000.
    current->values.push_back(sValue{id->second | sValue::kDeletion, 0, std::string()});
}

void cRegFileKeys::Tidy(sKey& key)
{
    std::vector<sValue>& values = key.values;
    // The sort must be stable: among entries of one name the order of writing decides which one
    // counts. From A=1, B=2, A=3 and a deletion of B, only A=3 is left.
    std::stable_sort(values.begin(), values.end(),
                     [](const sValue& a, const sValue& b) { return a.NameId() < b.NameId(); });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool lastOfItsName = i + 1 == values.size() || values[i + 1].NameId() != values[i].NameId();
        if (lastOfItsName && !values[i].IsDeletion()) {
            if (kept != i) {
                values[kept] = std::move(values[i]); // a string moved onto itself would be emptied
            }
            ++kept;
        }
    }
    values.resize(kept);
    values.shrink_to_fit();
    key.valuesAfterTidying = kept;
}

// One lookup is enough for a base key, because EnterKey keeps nothing like ANYSEE!X that would
// sort between the base key and the keys below it. For a deeper path such a neighbour could come
// first and hide the keys below.
bool cRegFileKeys::Exists(const std::u16string& folded) const
{
    const auto found = keys.lower_bound(folded);
    return found != keys.end() && AtOrBelow(found->first, folded);
}

bool cRegFileKeys::HoldsChannels(const std::u16string& base) const
{
    for (const std::u16string* below : {&kTvBelowBase, &kRadioBelowBase}) {
        // With the closing backslash, a CHANNEL_TV key that has nothing below it doesn't count as
        // holding channels.
        const std::u16string prefix = base + *below + u'\\';
        const auto found = keys.lower_bound(prefix);
        if (found != keys.end() && StartsWith(found->first, prefix)) {
            return true;
        }
    }
    return false;
}

sViewChoice cRegFileKeys::Choose(eRegistryView view, const sTextCodec& codec)
{
    textCodec = codec;
    // The last key of the file has had no later key line to tidy it.
    TidyCurrent();
    sViewChoice choice;
    choice.read = view;
    if (view == eRegistryView::kEither) {
        // The flags are worked out for kEither only; a view asked for by name is taken as it is,
        // even when it holds nothing.
        const bool channels32 = HoldsChannels(kBase32);
        const bool channels64 = HoldsChannels(kBase64);
        choice.otherViewLeftOut = channels32 && channels64;
        choice.emptyView32Skipped = !channels32 && channels64 && Exists(kBase32);
        choice.read = channels32 ? eRegistryView::k32 : channels64 ? eRegistryView::k64 : eRegistryView::kEither;
    }
    // With no channel key in either view, the keys that exist are handed on
    // (the 32-bit view's first): the import finds them empty.
    const bool read32 = choice.read == eRegistryView::k32 || (choice.read == eRegistryView::kEither && Exists(kBase32));
    // When neither view holds channels and the 32-bit base key is missing too, the 64-bit paths
    // are used, and both lists may end up as not existing.
    const std::u16string& base = read32 ? kBase32 : kBase64;
    Gather(base + kTvBelowBase, tv);
    Gather(base + kRadioBelowBase, radio);
    return choice;
}

// Fills one channel list from the map. A file may name only keys below a channel key, or only
// channel keys without the Viewer's key above them; the keys above then count as existing, as
// creating a registry key creates its parents.
void cRegFileKeys::Gather(const std::u16string& viewerKey, sViewerKey& gathered)
{
    // Every key below the Viewer's key, by the channel key it lies in.
    struct sFound {
        std::u16string folded; // the channel key's name
        sKey* key;
        bool isChannelKey; // the channel key itself, not a key below it
    };
    std::vector<sFound> found;
    gathered = sViewerKey();
    gathered.exists = keys.count(viewerKey) != 0;
    const std::u16string below = viewerKey + u'\\';
    for (auto it = keys.lower_bound(below); it != keys.end() && StartsWith(it->first, below); ++it) {
        gathered.exists = true;
        const std::size_t end = it->first.find(u'\\', below.size());
        // Without a further backslash `end` is npos, and the huge length left after the
        // subtraction makes substr take the rest of the name.
        found.push_back({it->first.substr(below.size(), end - below.size()), &it->second, end == std::u16string::npos});
    }
    // In the registry's order, by upper-cased name; a channel key takes the
    // spelling of the first key written at or below it.
    std::stable_sort(found.begin(), found.end(), [](const sFound& a, const sFound& b) { return a.folded < b.folded; });
    gathered.channels.reserve(found.size());
    // Takes one run of equal names at a time, which relies on the sort above: in the map, "A!"
    // comes between "A" and "A\SUB" and would split the channel key A in two.
    for (std::size_t first = 0; first < found.size();) {
        const sKey* earliest = found[first].key;
        sKey* channelKey = nullptr;
        std::size_t next = first;
        for (; next < found.size() && found[next].folded == found[first].folded; ++next) {
            earliest = found[next].key->created < earliest->created ? found[next].key : earliest;
            // Stays null when the file names only keys below the channel key; such a channel is
            // listed but has no values.
            channelKey = found[next].isChannelKey ? found[next].key : channelKey;
        }
        gathered.channels.push_back({Utf16ToNarrow(earliest->channelName, textCodec), channelKey});
        first = next;
    }
    gathered.channels.shrink_to_fit();
}

void cRegFileKeys::CopyTo(cMemoryKeySource& target) const
{
    for (const auto& viewerKey : {std::make_pair(kViewerTvKey, &tv), std::make_pair(kViewerRadioKey, &radio)}) {
        if (!viewerKey.second->exists) {
            continue;
        }
        target.AddKey(viewerKey.first);
        for (const sChannelKey& channel : viewerKey.second->channels) {
            const std::string path = std::string(viewerKey.first) + '\\' + channel.name;
            target.AddKey(path);
            if (channel.key == nullptr) {
                continue;
            }
            for (const sValue& value : channel.key->values) {
                target.SetValue(path, Utf16ToNarrow(valueNames[value.NameId()], textCodec), value.type, value.data);
            }
        }
    }
}

bool cRegFileKeys::OpenKeyReadOnly(const std::string& path)
{
    // Done before anything is looked up, so a failed open leaves no earlier key open.
    CloseKey();
    for (const auto& viewerKey : {std::make_pair(kViewerTvKey, &tv), std::make_pair(kViewerRadioKey, &radio)}) {
        const std::string prefix = std::string(viewerKey.first) + '\\';
        const std::vector<sChannelKey>& channels = viewerKey.second->channels;
        if (path == viewerKey.first) {
            openViewerKey = viewerKey.second->exists ? viewerKey.second : nullptr;
            nextChannel = 0;
            return openViewerKey != nullptr;
        }
        if (path.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        // The import opens the channel keys in the order it was given them.
        std::size_t at =
            nextChannel < channels.size() && channels[nextChannel].name.compare(path.c_str() + prefix.size()) == 0
                ? nextChannel
                : channels.size();
        // Reached when the keys are opened out of order. The expected position is tried first
        // because searching from the start each time would make the import's time grow with the
        // square of the channel count. Names must match exactly, in the spelling GetKeyNames
        // gives.
        for (std::size_t i = 0; at == channels.size() && i < channels.size(); ++i) {
            at = channels[i].name.compare(path.c_str() + prefix.size()) == 0 ? i : at;
        }
        if (at == channels.size()) {
            return false;
        }
        nextChannel = at + 1;
        // Static, as `openChannel` keeps pointing to it after the return. The open succeeds and
        // each value is then reported as absent.
        static const sKey kNoValues;
        openChannel = channels[at].key != nullptr ? channels[at].key : &kNoValues;
        return true;
    }
    return false;
}

void cRegFileKeys::GetKeyNames(std::vector<std::string>& names)
{
    names.clear();
    if (openViewerKey != nullptr) {
        names.reserve(openViewerKey->channels.size());
        for (const sChannelKey& channel : openViewerKey->channels) {
            names.push_back(channel.name);
        }
    }
}

const cRegFileKeys::sValue* cRegFileKeys::Find(const std::string& name) const
{
    std::u16string folded;
    if (openChannel == nullptr || !FoldAscii(name, folded)) {
        return nullptr;
    }
    const auto id = valueNameIds.find(folded);
    if (id == valueNameIds.end()) {
        return nullptr;
    }
    // Ids follow the order in which names first appeared in the file, not the alphabet; Tidy
    // sorted the values by the same ids.
    const auto found = std::lower_bound(openChannel->values.begin(), openChannel->values.end(), id->second,
                                        [](const sValue& value, uint32_t nameId) { return value.NameId() < nameId; });
    return found != openChannel->values.end() && found->NameId() == id->second ? &*found : nullptr;
}

namespace {

winlib::RegistryValueView ViewOf(const std::string& data, uint32_t type)
{
    return winlib::RegistryValueView{true, type, reinterpret_cast<const unsigned char*>(data.data()), data.size()};
}

} // namespace

std::string cRegFileKeys::ReadString(const std::string& name)
{
    // An absent value is passed on as a default view, so the decoder settles what the caller gets
    // for it.
    const sValue* value = Find(name);
    return winlib::DecodeStringValue(name,
                                     value != nullptr ? ViewOf(value->data, value->type) : winlib::RegistryValueView{});
}

int32_t cRegFileKeys::ReadInteger(const std::string& name)
{
    const sValue* value = Find(name);
    return winlib::DecodeIntegerValue(name, value != nullptr ? ViewOf(value->data, value->type)
                                                             : winlib::RegistryValueView{});
}

// Leaves `nextChannel` alone: OpenKeyReadOnly closes the previous key each time, and a reset here
// would lose the position in the list.
void cRegFileKeys::CloseKey()
{
    openViewerKey = nullptr;
    openChannel = nullptr;
}
