#pragma once

#include <string>
#include <vector>

namespace rowquill {

// The public web archive's availability lookup: asked with "?url=ADDRESS", it answers JSON whose
// "archived_snapshots.closest" names the copy nearest in time.
inline constexpr const char* kDefaultArchiveService = "https://archive.org/wayback/available";

struct ArchiveLookupOptions {
    std::string service = kDefaultArchiveService;
    double timeoutSeconds = 10; // per lookup
    int jobs = 4;               // lookups at once
    std::string curlLibrary;    // as LinkCheckOptions::curlLibrary
};

// An archived copy of a page; empty when the lookup found none or failed.
struct ArchivedCopy {
    std::string address;   // where the copy is shown
    std::string timestamp; // when it was taken, as the service writes it (YYYYMMDDhhmmss)
    std::string failure;   // why the service gave no answer (the library's text, or its HTTP
                           // code); empty when it answered
};

// Asks the lookup service for a copy of each address (http or https), one result per address in
// order. Reaches no server but the service, and only when called: nothing is asked unless the user
// asks for suggestions. Proxies come from the environment.
std::vector<ArchivedCopy> lookUpArchivedCopies(const std::vector<std::string>& addresses,
                                               const ArchiveLookupOptions& options);

// The copy an answer of the service names, if it says one is available.
ArchivedCopy parseArchiveAnswer(const std::string& json);

} // namespace rowquill
