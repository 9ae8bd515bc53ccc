#pragma once

#include <ostream>
#include <string>

// Loads every scene and template of an asset folder, each into a throwaway app and without
// running any component, and reports every error found.
class AssetCheck {
public:
    // Prints each error to `out`, one a line, then a one-line summary. Returns the process exit
    // code: 0 when clean, 1 when any file has errors, 2 when the folder has no scenes/.
    static int Run(const std::string& assetRoot, std::ostream& out);
};
