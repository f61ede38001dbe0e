// Import of the anysee Viewer's channel scan from the Windows registry: the
// import of viewerimport.h over the window library's registry reader.
#include "channellist/channellist.h"
#include "channellist/viewer/viewerimport.h"
#include "winlib/registry.h"

#include <string>
#include <vector>

namespace {

// The Windows registry below HKEY_LOCAL_MACHINE (32-bit view) as a key source.
class cWindowsKeySource : public cRegistryKeySource {
public:
    bool OpenKeyReadOnly(const std::string& path) override { return registry.OpenKeyReadOnly(path); }
    void GetKeyNames(std::vector<std::string>& names) override { registry.GetKeyNames(names); }
    std::string ReadString(const std::string& name) override { return registry.ReadString(name); }
    int32_t ReadInteger(const std::string& name) override { return registry.ReadInteger(name); }
    void CloseKey() override { registry.CloseKey(); }

private:
    winlib::TRegistry registry;
};

} // namespace

bool cChannelList::LoadFromViewer()
{
    Clear();
    ReadViewerKey(kViewerTvKey, false);
    ReadViewerKey(kViewerRadioKey, true);
    return GetChannelCount() != 0;
}

// A registry error (a missing or mistyped value) ends the import at once and
// reaches the caller; the channels added before it stay in the list.
void cChannelList::ReadViewerKey(const std::string& path, bool radio)
{
    cWindowsKeySource registry;
    ImportViewerKey(*this, registry, path, radio);
}
