// The one file the library reads or writes at a time: opened without sharing, closed
// when the object goes. Kept here because the library uses nothing of the program.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace zorv::xml {

class XmlFile {
public:
    // An existing file, for reading; not open when it cannot be opened.
    static XmlFile openForReading(const std::wstring& path);
    // A new or truncated file, for writing; not open when it cannot be created.
    static XmlFile createForWriting(const std::wstring& path);

    XmlFile(const XmlFile&) = delete;
    XmlFile& operator=(const XmlFile&) = delete;
    XmlFile(XmlFile&& other) noexcept;
    XmlFile& operator=(XmlFile&& other) noexcept;
    ~XmlFile();

    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    // The file in blocks of 4096 bytes, never more than the size it had when the read
    // began; a failed or empty read ends it with what was read. False when the file is
    // not open or too large to hold.
    bool readAll(std::string& bytes) const;
    // Writes every byte; false when any write fails.
    bool write(const void* data, std::size_t size) const;

private:
    explicit XmlFile(HANDLE handle) : handle_(handle) {}
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace zorv::xml
