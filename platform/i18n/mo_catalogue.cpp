/*
 * Looks up translations in compiled gettext catalogues read whole into memory. A catalogue file is
 * parsed once, through a bounds-checked reader that settles the byte order first, and its texts
 * are then served from a cache shared by all threads under one mutex. moGettext tries the
 * languages of LANGUAGE in order, and a message that one catalogue lacks is looked for in the
 * next.
 */
#include "platform/i18n/mo_catalogue.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

namespace plat {
namespace {

constexpr uint32_t kMagic = 0x950412de;

// The file's 32-bit words in the byte order its magic number shows.
class Words {
public:
    explicit Words(const std::string& bytes) : bytes_(bytes) {
        // The magic is read lowest byte first; a file that starts 95 04 12 de fails that and
        // matches only with the bytes swapped.
        if (at(0) == kMagic) return;
        swapped_ = true;
        ok_ = at(0) == kMagic;
    }
    bool ok() const { return ok_ && bytes_.size() >= 28; }
    uint32_t at(size_t offset) {
        if (offset + 4 > bytes_.size()) {
            ok_ = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const auto b = uint32_t(uint8_t(bytes_[offset + size_t(i)]));
            v |= swapped_ ? b << (24 - 8 * i) : b << (8 * i);
        }
        return v;
    }
    // The string of an (length, offset) table entry; false when it lies outside the file.
    bool text(size_t entry, std::string& out) {
        const uint32_t length = at(entry), offset = at(entry + 4);
        // Added in 64 bits, so that a large offset and length cannot wrap round to a sum that
        // looks in range.
        if (!ok_ || uint64_t(offset) + length > bytes_.size()) return false;
        out.assign(bytes_, offset, length);
        return true;
    }

private:
    const std::string& bytes_;
    bool swapped_ = false;
    bool ok_ = true;
};

std::string firstPart(const std::string& s) { return s.substr(0, s.find('\0')); }

}  // namespace

MoCatalogue::MoCatalogue(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Words w(bytes);
    if (!w.ok()) return;
    const uint32_t count = w.at(8), originals = w.at(12), translations = w.at(16);
    // Filled aside and moved in at the end, so a broken table leaves the catalogue empty rather
    // than half read.
    std::unordered_map<std::string, std::string> entries;
    for (uint32_t i = 0; i < count; ++i) {
        std::string id, text;
        if (!w.text(originals + 8 * size_t(i), id) || !w.text(translations + 8 * size_t(i), text)) return;
        // The header has the empty id; a plural keys on its singular.
        if (!id.empty()) entries.emplace(firstPart(id), firstPart(text));
    }
    entries_ = std::move(entries);
}

const char* MoCatalogue::find(const std::string& msgid) const {
    const auto it = entries_.find(msgid);
    return it == entries_.end() ? nullptr : it->second.c_str();
}

const char* moGettext(const std::string& folder, const char* domain, const char* msgid) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<MoCatalogue>> loaded;  // by path, kept while the program runs
    if (!msgid || !*msgid || !domain) return msgid;
    const char* list = std::getenv("LANGUAGE");
    const std::string languages = list ? list : "";
    std::lock_guard lock(mutex);
    for (size_t start = 0; start < languages.size();) {
        const size_t end = std::min(languages.find(':', start), languages.size());
        const std::string path = folder + "/" + languages.substr(start, end - start) + "/LC_MESSAGES/" + domain + ".mo";
        start = end + 1;
        std::unique_ptr<MoCatalogue>& c = loaded[path];
        // A missing file is kept as an empty catalogue, so it is not opened again on each look-up.
        if (!c) c = std::make_unique<MoCatalogue>(path);
        if (const char* text = c->find(msgid)) return text;
    }
    return msgid;
}

}  // namespace plat
