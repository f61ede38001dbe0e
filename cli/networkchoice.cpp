/*
 * Turns the --network word, or the lack of one, into the networks a run writes. This takes two
 * passes: the first settles on ids, or ends in a usage error that lists the candidates, and the
 * second looks the ids up in the scan again to hand out changeable pointers. The caller's list is
 * added to only when the first pass succeeds.
 */
#include "cli/networkchoice.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/exitcodes.h"
#include "cli/outputnames.h"
#include "cli/runmessages.h"

namespace {

// "  1234  Kabel Net" for each network, the ids right-aligned, at most
// `shown` of them, and how many more there are.
std::string NetworkLines(const std::vector<const cNetwork*>& networks, const sRunTexts& texts, std::size_t shown = 20)
{
    // The width is taken from the lines shown alone, under the same bound as the loop that prints
    // them, so the padding can't go below zero. Ids 7 and 1234 give width 4, and 7 gets three
    // blanks before it.
    std::size_t width = 0;
    for (std::size_t i = 0; i < networks.size() && i < shown; ++i) {
        width = std::max(width, std::to_string(networks[i]->GetNetworkId()).size());
    }
    std::string lines;
    for (std::size_t i = 0; i < networks.size() && i < shown; ++i) {
        const std::string id = std::to_string(networks[i]->GetNetworkId());
        lines += "\n  " + std::string(width - id.size(), ' ') + id + "  " + texts.ShownName(networks[i]->GetName());
    }
    // With 25 networks and the default limit, 20 lines are followed by "and 5 more".
    if (networks.size() > shown) {
        lines += "\n  and " + std::to_string(networks.size() - shown) + " more (kelvarro-cli list shows them all)";
    }
    return lines;
}

std::vector<const cNetwork*> NetworksOf(const cChannelList& scan)
{
    std::vector<const cNetwork*> networks;
    for (unsigned i = 0; i < scan.GetNetworkCount(); ++i) {
        networks.push_back(scan.GetNetwork(i));
    }
    return networks;
}

// The ids of the networks --network names (ChooseNetworks).
int ChooseNetworkIds(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts,
                     const cChannelList& scan, std::vector<int32_t>& ids)
{
    const std::vector<const cNetwork*> networks = NetworksOf(scan);
    if (!args.network) {
        // An empty scan is refused here as well, so front() below has exactly one network to read.
        if (networks.size() != 1) {
            return UsageError(environment,
                              "the scan holds " + std::to_string(networks.size()) +
                                  " networks: choose one with --network ID, --network NAME or "
                                  "--network all",
                              NetworkLines(networks, texts));
        }
        ids.push_back(networks.front()->GetNetworkId());
        return kExitSuccess;
    }
    if (args.AllNetworks()) {
        for (const cNetwork* network : networks) {
            ids.push_back(network->GetNetworkId());
        }
        return kExitSuccess;
    }
    const std::optional<int32_t> id = ParseNetworkId(*args.network);
    // The scan's names are in its code page, the command line's words not always.
    const std::string name = texts.FromCommandLine(*args.network);
    std::vector<const cNetwork*> named;
    // A matching id returns at once, while names are only collected until the loop ends. So for
    // the word 1234, a network named "1234" that comes first still loses to a later one whose id
    // is 1234.
    for (const cNetwork* network : networks) {
        if (id && network->GetNetworkId() == *id) {
            ids.push_back(*id);
            return kExitSuccess;
        }
        if (SameNameIgnoringCase(network->GetName(), name)) {
            named.push_back(network);
        }
    }
    if (named.size() == 1) {
        ids.push_back(named.front()->GetNetworkId());
        return kExitSuccess;
    }
    if (named.size() > 1) {
        // The limit is raised to the number of matches, since the user needs every one of their
        // ids to choose.
        return UsageError(environment,
                          std::to_string(named.size()) + " networks are named " + texts.Shown(*args.network) +
                              ": choose one by its id",
                          NetworkLines(named, texts, named.size()));
    }
    return UsageError(environment,
                      "the scan holds no network " + texts.Shown(*args.network) +
                          ": choose one of the networks below by its id or name, or all",
                      NetworkLines(networks, texts));
}

} // namespace

int ChooseNetworks(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts, cChannelList& scan,
                   std::vector<cNetwork*>& networks)
{
    std::vector<int32_t> ids;
    const int chosen = ChooseNetworkIds(args, environment, texts, scan, ids);
    if (chosen != kExitSuccess) {
        return chosen;
    }
    // The result follows the order of the ids, which for "all" is the scan's own order.
    for (const int32_t id : ids) {
        for (unsigned i = 0; i < scan.GetNetworkCount(); ++i) {
            if (scan.GetNetwork(i)->GetNetworkId() == id) {
                networks.push_back(scan.GetNetwork(i));
            }
        }
    }
    return kExitSuccess;
}
