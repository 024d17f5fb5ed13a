// The controller's index (core/game_controller.h) says which file defines
// each operation: a trailing comment that starts with a file's path names
// the file of its line and of the lines after it, up to the next folder's
// heading. Every operation must be defined in the file named for it, and
// that file must sit in the folder its heading names.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kSource = VANTOREL_SOURCE_DIR;

struct Entry {
    std::string operation, file, folder;
    int line = 0;
};

std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The operations of the index with the file each is said to live in
// (empty when none was named since the heading).
std::vector<Entry> indexEntries() {
    static const std::regex heading(R"(^\s*// ---- (\w+/):)");
    static const std::regex fields(R"(^\s*// =+ fields)");
    static const std::regex operation(R"(^\s*[^/(]*?\b(\w+)\([^/]*;\s*(//\s*(\S+\.cpp)\b)?)");
    std::vector<Entry> entries;
    bool inSection = false;
    std::string file, folder;
    int n = 0;
    for (const std::string& l : lines(kSource + "/core/game_controller.h")) {
        ++n;
        std::smatch m;
        if (std::regex_search(l, fields)) break;
        if (std::regex_search(l, m, heading)) {
            inSection = true;
            folder = m[1].str();
            file.clear();
        } else if (inSection && std::regex_search(l, m, operation)) {
            if (m[3].matched) file = m[3].str();
            entries.push_back({m[1].str(), file, folder, n});
        }
    }
    return entries;
}

// A definition starts at the line's first column: calls and member pointers
// elsewhere do not count.
bool defines(const std::string& file, const std::string& operation) {
    const std::regex definition("^\\S.*\\b(GC|GameControllerClassicMode)::" + operation + "\\(");
    for (const std::string& l : lines(kSource + "/" + file))
        if (std::regex_search(l, definition)) return true;
    return false;
}

TEST(ControllerIndexTest, EveryOperationIsDefinedInTheFileTheIndexNames) {
    const std::vector<Entry> entries = indexEntries();
    ASSERT_FALSE(entries.empty()) << "the index was not read";
    std::ostringstream wrong;
    for (const Entry& e : entries) {
        if (e.file.empty())
            wrong << "line " << e.line << ": " << e.operation << " has no file named since its heading\n";
        else if (!e.file.starts_with(e.folder))
            wrong << "line " << e.line << ": " << e.file << " is not in " << e.folder << ", the folder of its heading\n";
        else if (!defines(e.file, e.operation))
            wrong << "line " << e.line << ": " << e.operation << " is not defined in " << e.file << "\n";
    }
    EXPECT_EQ(wrong.str(), "");
}

}  // namespace
