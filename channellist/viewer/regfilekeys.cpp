#include "channellist/viewer/regfilekeys.h"

#include "channellist/viewer/textcodec.h"
#include "channellist/viewer/viewerimport.h"
#include "winlib/registryvalue.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

const char* const kViewerBaseKey64 = "SOFTWARE\\anysee";
const char* const kViewerBaseKey32 = "SOFTWARE\\Wow6432Node\\anysee";

namespace {

// Folded paths below HKEY_LOCAL_MACHINE.
const std::u16string kBase64 = u"SOFTWARE\\ANYSEE";
const std::u16string kBase32 = u"SOFTWARE\\WOW6432NODE\\ANYSEE";
const std::u16string kTvBelowBase = u"\\ANYSEE-T\\CHANNEL_TV";
const std::u16string kRadioBelowBase = u"\\ANYSEE-T\\CHANNEL_RADIO";
// The Viewer keys with a backslash, as the paths of their channel keys start:
// the 64-bit view's TV and radio keys, then the 32-bit view's.
const std::u16string kViewerKeyPaths[] = {kBase64 + kTvBelowBase + u'\\', kBase64 + kRadioBelowBase + u'\\',
                                          kBase32 + kTvBelowBase + u'\\', kBase32 + kRadioBelowBase + u'\\'};
constexpr std::size_t kFirstViewerKeyOf32 = 2;

// The names asked of a channel key kept in the order asked, up to this many.
constexpr std::size_t kMaxAskedInOrder = 64;

// A new channel key reserves room for as many values as the last one held,
// up to this many (an export writes every channel key alike).
constexpr std::size_t kMaxReservedValues = 32;

// Compared as memory: char_traits<char16_t> compares unit by unit, and every
// key line's path is compared with the Viewer's keys.
bool StartsWith(const std::u16string& text, const std::u16string& prefix)
{
    return text.size() >= prefix.size() &&
           std::memcmp(text.data(), prefix.data(), prefix.size() * sizeof(char16_t)) == 0;
}

// Two texts alike, compared as memory (char_traits compares unit by unit).
bool SameUnits(const std::u16string& a, const std::u16string& b)
{
    return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size() * sizeof(char16_t));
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

// The first four units of a name in one number that orders as the names do
// (a shorter name filled with zeros): names are sorted by it first, touching
// their text only where it is the same.
uint64_t SortingHead(const std::u16string& name)
{
    uint64_t head = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        head = head << 16 | (i < name.size() ? name[i] : 0u);
    }
    return head;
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

bool cRegFileKeys::IsChannelKey(const std::u16string& folded, std::size_t& viewerKey, std::size_t& nameBegin) const
{
    for (std::size_t index = 0; index < kViewerKeys; ++index) {
        const std::u16string& prefix = kViewerKeyPaths[index];
        if (folded.size() > prefix.size() && StartsWith(folded, prefix) &&
            folded.find(u'\\', prefix.size()) == std::u16string::npos) {
            viewerKey = index;
            nameBegin = prefix.size();
            return true;
        }
    }
    return false;
}

void cRegFileKeys::EnterKey(const std::u16string& path, const std::u16string& folded)
{
    TidyCurrent();
    if (!AtOrBelow(folded, kBase64) && !AtOrBelow(folded, kBase32)) {
        return;
    }
    std::size_t viewerKey = 0;
    std::size_t nameBegin = 0;
    sKey* key = nullptr;
    if (IsChannelKey(folded, viewerKey, nameBegin)) {
        key = &channelKeys[viewerKey].Enter(std::u16string_view(folded).substr(nameBegin));
        if (key->created == 0) {
            key->channelName.assign(path, nameBegin, std::u16string::npos);
            key->values.reserve(std::min(valuesPerKey, kMaxReservedValues));
        }
    } else {
        key = &keys[folded];
        if (key->created == 0) {
            for (const std::u16string& viewerKeyPath : kViewerKeyPaths) {
                if (StartsWith(folded, viewerKeyPath)) {
                    const std::size_t end = std::min(folded.find(u'\\', viewerKeyPath.size()), folded.size());
                    key->channelName = path.substr(viewerKeyPath.size(), end - viewerKeyPath.size());
                }
            }
        }
    }
    if (key->created == 0) {
        key->created = ++keysCreated;
    }
    current = key;
    expectedNameId = firstNameId;
}

void cRegFileKeys::LeaveKey()
{
    TidyCurrent();
}

void cRegFileKeys::DeleteKey(const std::u16string& folded)
{
    TidyCurrent();
    // The key and every key below it ("PATH\..." sorts between "PATH\" and "PATH]").
    keys.erase(folded);
    keys.erase(keys.lower_bound(folded + u'\\'), keys.lower_bound(folded + char16_t(u'\\' + 1)));
    std::size_t viewerKey = 0;
    std::size_t nameBegin = 0;
    if (IsChannelKey(folded, viewerKey, nameBegin)) {
        channelKeys[viewerKey].Erase(std::u16string_view(folded).substr(nameBegin));
        return;
    }
    for (std::size_t index = 0; index < kViewerKeys; ++index) {
        if (AtOrBelow(kViewerKeyPaths[index].substr(0, kViewerKeyPaths[index].size() - 1), folded)) {
            channelKeys[index].Clear(); // the Viewer key or a key above it
        }
    }
}

void cRegFileKeys::SetValue(const std::u16string& foldedName, uint32_t type, const std::string& data)
{
    if (current == nullptr) {
        return;
    }
    // An export writes every channel key's values in the same order: the
    // name that followed the last one is compared first, before hashing.
    uint32_t id = expectedNameId;
    if (id >= valueNames.size() || !SameUnits(valueNames[id], foldedName)) {
        auto found = valueNameIds.find(foldedName); // looked up first: emplace would make a node each time
        if (found == valueNameIds.end()) {
            found = valueNameIds.emplace(foldedName, static_cast<uint32_t>(valueNames.size())).first;
            valueNames.push_back(foldedName);
        }
        id = found->second;
    }
    expectedNameId = id + 1;
    std::vector<sValue>& values = current->values;
    if (values.empty()) {
        firstNameId = id;
    }
    sValue value{id, type, cValueBytes(data)};
    if (!values.empty() && values.back().NameId() == value.NameId()) {
        values.back() = std::move(value);
        return;
    }
    values.push_back(std::move(value));
    valuesPerKey = values.size();
    // A key written over and over keeps to the size of its distinct names.
    if (values.size() > 2 * current->valuesAfterTidying + 16) {
        Tidy(*current);
    }
}

void cRegFileKeys::DeleteValue(const std::u16string& foldedName)
{
    const auto id = valueNameIds.find(foldedName);
    if (current == nullptr || id == valueNameIds.end()) {
        return; // a name never written has no value to delete
    }
    current->values.push_back(sValue{id->second | sValue::kDeletion, 0, cValueBytes()});
}

void cRegFileKeys::Tidy(sKey& key)
{
    std::vector<sValue>& values = key.values;
    // As an export writes a key: each name once, in the order of the keys before.
    bool tidy = true;
    for (std::size_t i = 0; tidy && i < values.size(); ++i) {
        tidy = !values[i].IsDeletion() && (i == 0 || values[i - 1].name < values[i].name);
    }
    if (tidy) {
        key.valuesAfterTidying = values.size();
        return;
    }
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

bool cRegFileKeys::Exists(const std::u16string& folded) const
{
    const auto found = keys.lower_bound(folded);
    if (found != keys.end() && AtOrBelow(found->first, folded)) {
        return true;
    }
    for (std::size_t index = 0; index < kViewerKeys; ++index) {
        if (!channelKeys[index].Empty() && StartsWith(kViewerKeyPaths[index], folded) &&
            kViewerKeyPaths[index][folded.size()] == u'\\') {
            return true;
        }
    }
    return false;
}

bool cRegFileKeys::HoldsChannels(const std::u16string& base) const
{
    const std::size_t first = &base == &kBase32 ? kFirstViewerKeyOf32 : 0;
    for (std::size_t index = first; index < first + 2; ++index) {
        const std::u16string& prefix = kViewerKeyPaths[index];
        const auto found = keys.lower_bound(prefix);
        if (!channelKeys[index].Empty() || (found != keys.end() && StartsWith(found->first, prefix))) {
            return true;
        }
    }
    return false;
}

sViewChoice cRegFileKeys::Choose(eRegistryView view, const sTextCodec& codec)
{
    textCodec = codec;
    TidyCurrent();
    sViewChoice choice;
    choice.read = view;
    if (view == eRegistryView::kEither) {
        const bool channels32 = HoldsChannels(kBase32);
        const bool channels64 = HoldsChannels(kBase64);
        choice.otherViewLeftOut = channels32 && channels64;
        choice.emptyView32Skipped = !channels32 && channels64 && Exists(kBase32);
        choice.read = channels32 ? eRegistryView::k32 : channels64 ? eRegistryView::k64 : eRegistryView::kEither;
    }
    // With no channel key in either view, the keys that exist are handed on
    // (the 32-bit view's first): the import finds them empty.
    const bool read32 = choice.read == eRegistryView::k32 || (choice.read == eRegistryView::kEither && Exists(kBase32));
    const std::size_t first = read32 ? kFirstViewerKeyOf32 : 0;
    Gather(first, tv);
    Gather(first + 1, radio);
    return choice;
}

void cRegFileKeys::Gather(std::size_t viewerKey, sViewerKey& gathered)
{
    // Every key below the Viewer's key, by the channel key it lies in.
    struct sFound {
        const std::u16string* folded; // the channel key's name
        sKey* key;
        bool isChannelKey; // the channel key itself, not a key below it
        uint64_t head;     // the name's first units, ordered as the name (SortingHead)
    };
    std::vector<sFound> found;
    std::deque<std::u16string> namesOfKeysBelow; // of channel keys not written themselves
    const std::u16string& below = kViewerKeyPaths[viewerKey];
    const std::u16string path = below.substr(0, below.size() - 1);
    gathered = sViewerKey();
    gathered.exists = keys.count(path) != 0 || !channelKeys[viewerKey].Empty();
    found.reserve(channelKeys[viewerKey].Size());
    channelKeys[viewerKey].ForEach([&found](const std::u16string& name, sKey& key) {
        found.push_back({&name, &key, true, SortingHead(name)});
    });
    for (auto it = keys.lower_bound(below); it != keys.end() && StartsWith(it->first, below); ++it) {
        gathered.exists = true;
        const std::size_t end = it->first.find(u'\\', below.size());
        namesOfKeysBelow.push_back(it->first.substr(below.size(), end - below.size()));
        found.push_back({&namesOfKeysBelow.back(), &it->second, false, SortingHead(namesOfKeysBelow.back())});
    }
    // In the registry's order, by upper-cased name; a channel key takes the
    // spelling of the first key written at or below it.
    const auto before = [](const sFound& a, const sFound& b) {
        if (a.head != b.head) {
            return a.head < b.head;
        }
        const int order = a.folded->compare(*b.folded);
        return order != 0 ? order < 0 : a.key->created < b.key->created;
    };
    // An export writes them in this order; a file that does not (names
    // written as numbers count up) is merged rather than partitioned:
    // std::sort's quicksort met such runs badly and fell back to heap sort.
    if (!std::is_sorted(found.begin(), found.end(), before)) {
        std::stable_sort(found.begin(), found.end(), before);
    }
    gathered.channels.reserve(found.size());
    for (std::size_t first = 0; first < found.size();) {
        const sKey* earliest = found[first].key;
        sKey* channelKey = nullptr;
        std::size_t next = first;
        for (; next < found.size() && *found[next].folded == *found[first].folded; ++next) {
            earliest = found[next].key->created < earliest->created ? found[next].key : earliest;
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
                target.SetValue(path, Utf16ToNarrow(valueNames[value.NameId()], textCodec), value.type,
                                std::string(value.data.data(), value.data.size()));
            }
        }
    }
}

bool cRegFileKeys::OpenKeyReadOnly(const std::string& path)
{
    CloseKey();
    for (const auto& viewerKey : {std::make_pair(kViewerTvKey, &tv), std::make_pair(kViewerRadioKey, &radio)}) {
        const std::size_t prefixSize = std::char_traits<char>::length(viewerKey.first) + 1;
        const std::vector<sChannelKey>& channels = viewerKey.second->channels;
        if (path == viewerKey.first) {
            openViewerKey = viewerKey.second->exists ? viewerKey.second : nullptr;
            nextChannel = 0;
            return openViewerKey != nullptr;
        }
        if (path.size() < prefixSize || path.compare(0, prefixSize - 1, viewerKey.first) != 0 ||
            path[prefixSize - 1] != '\\') {
            continue;
        }
        // The import opens the channel keys in the order it was given them.
        const char* const name = path.c_str() + prefixSize;
        std::size_t at = nextChannel < channels.size() && channels[nextChannel].name.compare(name) == 0
                             ? nextChannel
                             : channels.size();
        for (std::size_t i = 0; at == channels.size() && i < channels.size(); ++i) {
            at = channels[i].name.compare(name) == 0 ? i : at;
        }
        if (at == channels.size()) {
            return false;
        }
        nextChannel = at + 1;
        nextAsked = 0;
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

const cRegFileKeys::sValue* cRegFileKeys::Find(const std::string& name)
{
    if (openChannel == nullptr) {
        return nullptr;
    }
    // The import asks every channel key for the same names in the same
    // order: the name expected next is compared before hashing.
    uint32_t nameId = sValue::kNoName;
    if (nextAsked < askedInOrder.size() && askedInOrder[nextAsked].first.size() == name.size() &&
        SameBytes(askedInOrder[nextAsked].first.data(), name.data(), name.size())) {
        nameId = askedInOrder[nextAsked].second;
    } else {
        auto asked = askedNameIds.find(name);
        if (asked == askedNameIds.end()) {
            const auto id = FoldAscii(name, askedName) ? valueNameIds.find(askedName) : valueNameIds.end();
            asked = askedNameIds.emplace(name, id != valueNameIds.end() ? id->second : sValue::kNoName).first;
        }
        nameId = asked->second;
        if (nextAsked == askedInOrder.size() && askedInOrder.size() < kMaxAskedInOrder) {
            askedInOrder.emplace_back(name, nameId);
        }
    }
    ++nextAsked;
    if (nameId == sValue::kNoName) {
        return nullptr;
    }
    // A key's values lie in the order of their names' ids: where the keys are
    // written alike, a value's id is its place.
    const std::vector<sValue>& values = openChannel->values;
    if (nameId < values.size() && values[nameId].NameId() == nameId) {
        return &values[nameId];
    }
    const auto found = std::lower_bound(values.begin(), values.end(), nameId,
                                        [](const sValue& value, uint32_t id) { return value.NameId() < id; });
    return found != values.end() && found->NameId() == nameId ? &*found : nullptr;
}

namespace {

winlib::RegistryValueView ViewOf(const cValueBytes& data, uint32_t type)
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
