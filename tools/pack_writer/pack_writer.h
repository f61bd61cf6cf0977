// Makes resource packs in exactly the layout that PackReader reads (see
// foundation/pack/pack_format.h): a folder's files, each stored plain or enciphered
// with the build's pack key, then the UTF-8 JSON index, the marker, the index offset
// and the trailer. The tests and the demos make their packs with it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/pack/pack_settings.h"
#include "foundation/text/conversions.h"

namespace zorv {

class PackWriter {
public:
    explicit PackWriter(std::string_view key = kPackKey) : key_(key) {}

    // Adds a file under its name in the pack, parts joined by "\" or "/"
    // ("lang\zh-CN.min.json"), with the folders on its way. False, adding nothing, for
    // a name with an empty, "." or ".." part, a "*" (which reads as a dot), a part that
    // code page 936 cannot write (the reader compares names in it), or a name that an
    // earlier file or folder holds.
    bool addFile(std::wstring_view name, ByteView bytes, bool plain);
    // Adds a folder, which the index keeps even when nothing is put into it.
    bool addFolder(std::wstring_view name);
    // Adds everything under the folder, recursively; a file whose extension (".png",
    // any case) is in `plainExtensions` is stored plain. False at the first file that
    // cannot be read or named.
    bool addTree(const std::wstring& folder, const std::vector<std::wstring>& plainExtensions = {});

    // The whole pack.
    Bytes build() const;
    // Writes the pack to the file, replacing it; false when it cannot be written.
    bool writeTo(const std::wstring& packPath);

    // What the last failure was about; empty while all went well.
    const std::wstring& error() const { return error_; }

private:
    struct Node {
        bool isFile = false;
        bool plain = false;
        Bytes bytes;
        std::map<std::wstring, Node> children;
    };

    Node* place(std::wstring_view name, bool asFile);
    bool fail(std::wstring message);
    void appendNode(const Node& node, Bytes& pack, std::string& index) const;

    std::string key_;
    Node root_;
    std::wstring error_;
};

}  // namespace zorv
