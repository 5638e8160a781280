// A fresh folder under the system temp folder, removed with everything in it.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace TestSupport {

// Makes a uniquely named folder for one test and deletes it on destruction, so the object must
// outlive any use of its paths. The free functions below read, write and list files by path, and
// work on any folder.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessalune-test-XXXXXX").string();
        // mkdtemp fills in the X characters in place, hence the writable string. On failure m_path
        // stays empty and the destructor removes nothing.
        if (char* made = ::mkdtemp(pattern.data())) m_path = made;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline std::string ReadText(const std::string& path) {
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Names in a folder, sorted (to spot leftover temporary files).
inline std::string ListFolder(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    // With ec, a folder that cannot be opened yields no entries, so the result is empty.
    for (const auto& e : std::filesystem::directory_iterator(path, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

}  // namespace TestSupport
