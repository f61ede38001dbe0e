/*
 * Resolves each path once, then compares every pair of uses and reports the first pair that shares
 * a file in a conflicting way.
 */
#include "channellist/fileoutput/fileidentity.h"

std::optional<sFileClash> FindFileClash(const std::vector<sFileUse>& uses, const FileIdentifier& identify)
{
    std::vector<std::optional<sFileIdentity>> identities;
    identities.reserve(uses.size());
    for (const sFileUse& use : uses) {
        identities.push_back(identify(use.path));
    }
    for (std::size_t second = 0; second < uses.size(); ++second) {
        for (std::size_t first = 0; first < second; ++first) {
            // Unidentified paths never clash, not even with each other.
            if (!identities[first] || !identities[second] || !(*identities[first] == *identities[second])) {
                continue;
            }
            const sFileUse& a = uses[first];
            const sFileUse& b = uses[second];
            const bool bothOutputs = a.output && b.output;
            // Exactly one of the two is an output here; the other, the input, decides. A second
            // output to a rewritten file is caught by bothOutputs.
            const bool inputWritten = a.output != b.output && !(a.output ? b.rewritten : a.rewritten);
            if (bothOutputs || inputWritten) {
                return sFileClash{first, second};
            }
        }
    }
    return std::nullopt;
}
