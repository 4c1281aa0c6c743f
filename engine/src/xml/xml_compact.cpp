#include <memory>

#include "core/cstring.h"
#include "files/file_manager.h"
#include "files/text_file.h"
#include "xml/xml.h"

namespace Engine {

namespace {

// Reads the compact form's fields, never past the end of the data.
class cCompactReader {
 public:
  cCompactReader(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}

  std::size_t used() const { return m_used; }
  std::size_t left() const { return m_size - m_used; }

  Bool readCount(UInt& out) {
    if (left() < 4) return false;
    const unsigned char* p = m_data + m_used;
    out = static_cast<UInt>(p[0]) | static_cast<UInt>(p[1]) << 8 | static_cast<UInt>(p[2]) << 16 |
          static_cast<UInt>(p[3]) << 24;
    m_used += 4;
    return true;
  }

  Bool readNarrow(String& out) {
    UInt count = 0;
    if (!readCount(count) || count > left()) return false;
    out.assign(reinterpret_cast<const char*>(m_data + m_used), count);
    m_used += count;
    return true;
  }

  Bool readWide(WString& out) {
    UInt count = 0;
    if (!readCount(count) || count > cXML::kMaxTextUnits || static_cast<std::size_t>(count) * 2 > left())
      return false;
    out.resize(count);
    const unsigned char* p = m_data + m_used;
    for (UInt i = 0; i < count; ++i) out[i] = static_cast<wchar_t>(p[2 * i] | p[2 * i + 1] << 8);
    m_used += static_cast<std::size_t>(count) * 2;
    return true;
  }

  void skip(std::size_t bytes) { m_used += bytes; }

 private:
  const unsigned char* m_data;
  std::size_t m_size;
  std::size_t m_used = 0;
};

// An in-memory file, so a whole document is saved in one atomic write.
class cMemoryFile : public iFile {
 public:
  Int getSize() override { return static_cast<Int>(m_bytes.size()); }
  Int seek(Int, Int) override { return static_cast<Int>(m_bytes.size()); }
  Int read(void*, Int) override { return 0; }
  Int write(const void* buffer, Int size) override {
    if (size <= 0) return 0;
    m_bytes.append(static_cast<const char*>(buffer), static_cast<std::size_t>(size));
    return size;
  }
  void close() override {}
  const String& bytes() const { return m_bytes; }

 private:
  String m_bytes;
};

// Every attribute takes at least 8 bytes, every child at least 16.
constexpr std::size_t kMinAttributeBytes = 8;
constexpr std::size_t kMinChildBytes = 16;

}  // namespace

std::size_t cXML::readCompact(const void* data, std::size_t size, Bool top_level, String& error) {
  return readCompactAt(static_cast<const unsigned char*>(data), size, top_level, 0, error);
}

std::size_t cXML::readCompactAt(const unsigned char* data, std::size_t size, Bool top_level, UInt depth,
                                String& error) {
  cCompactReader reader(data, size);
  const auto broken = [&](const char* what) -> std::size_t {
    error = String("compact XML: ") + what;
    return 0;
  };
  if (depth >= kMaxDepth) return broken("elements nested too deeply");
  if (top_level) {
    if (size == 0 || data[0] != '>') return broken("no '>' at the start");
    reader.skip(1);
  }
  UInt attributes = 0;
  if (!reader.readCount(attributes) || attributes > reader.left() / kMinAttributeBytes)
    return broken("attribute count past the end of the data");
  for (UInt i = 0; i < attributes; ++i) {
    WString name, value;
    if (!reader.readWide(name) || !reader.readWide(value)) return broken("attribute past the end of the data");
    setAttribute(name, value);
  }
  UInt children = 0;
  if (!reader.readCount(children) || children > reader.left() / kMinChildBytes)
    return broken("child count past the end of the data");
  for (UInt i = 0; i < children; ++i) {
    String tag;
    if (!reader.readNarrow(tag)) return broken("tag past the end of the data");
    cXML* child = addChild(tag);
    const std::size_t used = child->readCompactAt(data + reader.used(), reader.left(), false, depth + 1, error);
    if (used == 0) return 0;
    reader.skip(used);
  }
  if (!reader.readWide(m_text)) return broken("text past the end of the data");
  return reader.used();
}

Bool cXML::writeCompact(iFile* file, Bool top_level) const {
  if (top_level) file->write(">", 1);
  const UInt attributes = static_cast<UInt>(m_attributes.size());
  const unsigned char attribute_count[4] = {static_cast<unsigned char>(attributes),
                                            static_cast<unsigned char>(attributes >> 8),
                                            static_cast<unsigned char>(attributes >> 16),
                                            static_cast<unsigned char>(attributes >> 24)};
  file->write(attribute_count, 4);
  for (const auto& attribute : m_attributes) {
    writeWString(file, attribute.first);
    writeWString(file, attribute.second);
  }
  const UInt children = static_cast<UInt>(m_child_elements.size());
  const unsigned char child_count[4] = {static_cast<unsigned char>(children), static_cast<unsigned char>(children >> 8),
                                        static_cast<unsigned char>(children >> 16),
                                        static_cast<unsigned char>(children >> 24)};
  file->write(child_count, 4);
  for (const auto& child : m_child_elements) {
    writeString(file, child.first);
    static_cast<const cXML*>(child.second)->writeCompact(file, false);
  }
  writeWString(file, m_text);
  return true;
}

Bool cXML::saveCompact(const String& file_name) const {
  iFileManager* files = iFileManager::instance();
  if (!files) return false;
  cMemoryFile memory;
  const Bool written = writeCompact(&memory, true);
  try {
    files->saveFile(file_name, memory.bytes().data(), static_cast<UInt>(memory.bytes().size()));
  } catch (const cString<String>&) {
    return false;
  }
  return written;
}

}  // namespace Engine
