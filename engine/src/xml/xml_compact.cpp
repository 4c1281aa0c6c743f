/*
 * Reads and writes the compact binary form of a document: an optional '>' byte, then for each
 * element a 4-byte little-endian attribute count with UTF-16 name and value pairs, a child count
 * with each child's byte-string tag followed by that child, and last the element's text.
 * cCompactReader takes fields from memory or from a file without passing the end. readElement
 * feeds those fields recursively into a cXMLBuilder, and writeElement emits them in the same
 * order.
 */
#include <cstring>
#include <memory>

#include "core/cstring.h"
#include "files/file_manager.h"
#include "files/file_reader.h"
#include "files/text_file.h"
#include "xml/xml.h"
#include "xml_builder.h"

namespace Engine {

namespace {

// Reads the compact form's fields, never past the end of the data: bytes
// in memory, or a file read in pieces.
class cCompactReader {
 public:
  cCompactReader(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}
  explicit cCompactReader(cFileReader& file) : m_file(&file), m_size(static_cast<std::size_t>(file.size())) {}

  std::size_t used() const { return m_used; }
  // m_used never exceeds m_size, because next checks each request against what is left.
  std::size_t left() const { return m_size - m_used; }

  Bool readCount(UInt& out) {
    unsigned char p[4];
    if (!take(p, 4)) return false;
    // Little-endian, the order writeCount writes.
    out = static_cast<UInt>(p[0]) | static_cast<UInt>(p[1]) << 8 | static_cast<UInt>(p[2]) << 16 |
          static_cast<UInt>(p[3]) << 24;
    return true;
  }

  Bool readNarrow(String& out) {
    UInt count = 0;
    // Checked against the bytes left before resizing, so a broken count cannot allocate more than
    // the data's size.
    if (!readCount(count) || count > left()) return false;
    out.resize(count);
    return take(&out[0], count);
  }

  Bool readWide(std::vector<UInt16>& out) {
    UInt count = 0;
    // Each unit takes two bytes; the cap and the length check both come before any allocation.
    if (!readCount(count) || count > cXML::kMaxTextUnits || static_cast<std::size_t>(count) * 2 > left()) return false;
    const unsigned char* p = nullptr;
    if (!next(static_cast<std::size_t>(count) * 2, p)) return false;
    out.resize(count);
    // Each unit is a little-endian byte pair.
    for (UInt i = 0; i < count; ++i) out[i] = static_cast<UInt16>(p[2 * i] | p[2 * i + 1] << 8);
    return true;
  }

  Bool take(void* out, std::size_t count) {
    const unsigned char* p = nullptr;
    if (!next(count, p)) return false;
    if (count > 0) std::memcpy(out, p, count);
    return true;
  }

 private:
  // The next `count` bytes at `at`, where they lie in memory or read into a
  // buffer of the reader's; false when they are not all there.
  Bool next(std::size_t count, const unsigned char*& at) {
    if (count > left()) return false;
    if (m_file) {
      // In file mode the bytes land in m_piece, so at is valid only until the next read; in memory
      // mode at points into the caller's data.
      m_piece.resize(count);
      if (!m_file->read(m_piece.data(), count)) return false;
      at = m_piece.data();
    } else {
      at = m_data + m_used;
    }
    m_used += count;
    return true;
  }

  std::vector<unsigned char> m_piece;
  const unsigned char* m_data = nullptr;
  cFileReader* m_file = nullptr;
  std::size_t m_size;
  std::size_t m_used = 0;
};

// An in-memory file, so a whole document is saved in one atomic write.
class cMemoryFile : public iFile {
 public:
  LongLong getSize() override { return static_cast<LongLong>(m_bytes.size()); }
  // Seeking and reading do nothing useful here: this file only gathers writes.
  LongLong seek(LongLong, Int) override { return getSize(); }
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
// An attribute is at least its two 4-byte counts; a child is at least its tag count plus its
// element's attribute, child and text counts, 4 × 4 = 16.
constexpr std::size_t kMinChildBytes = 16;

// One element in the compact layout, read into the builder's open element.
// Returns false with `error` set when the data are broken.
Bool readElement(cCompactReader& reader, cXMLBuilder& builder, String& error) {
  const auto broken = [&](const char* what) {
    error = String("compact XML: ") + what;
    return false;
  };
  // Each nested child adds a level through the recursion below, so this also bounds the
  // recursion's depth.
  if (builder.depth() > cXML::kMaxDepth) return broken("elements nested too deeply");
  UInt attributes = 0;
  // Rejects counts that no data could hold: with 100 bytes left, more than 12 attributes is
  // impossible.
  if (!reader.readCount(attributes) || attributes > reader.left() / kMinAttributeBytes)
    return broken("attribute count past the end of the data");
  const auto bounded = [&]() {
    error = "compact XML: " + builder.exceeded();
    return false;
  };
  std::vector<UInt16> name, value;
  for (UInt i = 0; i < attributes; ++i) {
    if (!reader.readWide(name) || !reader.readWide(value)) {
      // Ranges the attributes read so far before returning, so the partial element stays usable.
      builder.endAttributes();
      return broken("attribute past the end of the data");
    }
    // The builder refused because a bound was passed, and its message becomes the error.
    if (!builder.attribute(name.data(), name.size(), value.data(), value.size())) return bounded();
  }
  builder.endAttributes();
  UInt children = 0;
  // The same test for children: 100 bytes left allow at most 6.
  if (!reader.readCount(children) || children > reader.left() / kMinChildBytes)
    return broken("child count past the end of the data");
  String tag;
  for (UInt i = 0; i < children; ++i) {
    if (!reader.readNarrow(tag)) return broken("tag past the end of the data");
    if (!builder.open(tag.data(), tag.size())) return bounded();
    // On failure the child is left open, and finish closes it later.
    if (!readElement(reader, builder, error)) return false;
    builder.close();
  }
  // Reuses the value buffer for the text.
  std::vector<UInt16>& text = value;
  if (!reader.readWide(text)) return broken("text past the end of the data");
  // The text ends each element, after its children.
  return builder.text(text.data(), text.size()) || bounded();
}

}  // namespace

std::size_t cXML::readCompact(const void* data, std::size_t size, Bool top_level, String& error) {
  // Reads from memory with the default limits.
  return readCompactFrom(nullptr, data, size, top_level, error, XMLReadLimits());
}

std::size_t cXML::readCompactFrom(cFileReader* file, const void* data, std::size_t size, Bool top_level, String& error,
                                  const XMLReadLimits& limits) {
  // When a file is given, it is read instead of data and size.
  cCompactReader reader = file ? cCompactReader(*file) : cCompactReader(static_cast<const unsigned char*>(data), size);
  if (top_level) {
    unsigned char first = 0;
    if (!reader.take(&first, 1) || first != '>') {
      error = "compact XML: no '>' at the start";
      return 0;
    }
  }
  // The builder fills the store that clearContent returns, with this document as the root element.
  cXMLBuilder builder(*this, clearContent(), limits);
  builder.openRoot();
  const Bool ok = readElement(reader, builder, error);
  // A broken document keeps what was read before the break; one past a
  // bound keeps nothing.
  builder.finish();
  if (!builder.exceeded().empty()) clearContent();
  // Success returns the bytes consumed, '>' included; any failure returns 0, even when content was
  // kept.
  return ok ? reader.used() : 0;
}

namespace {

void writeCount(iFile* file, UInt count) {
  // The four bytes go out low first, which is what readCount expects.
  const unsigned char bytes[4] = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                                  static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
  file->write(bytes, 4);
}

void writeElement(iFile* file, const iXML& element) {
  const UInt attributes = element.getAttributeCount();
  writeCount(file, attributes);
  auto attribute = element.attributesBegin();
  for (UInt i = 0; i < attributes; ++i, ++attribute) {
    writeWString(file, attribute->first);
    writeWString(file, attribute->second);
  }
  const UInt children = element.getChildCount();
  writeCount(file, children);
  auto child = element.childrenBegin();
  // Children are written in the order childrenBegin gives them.
  for (UInt i = 0; i < children; ++i, ++child) {
    writeString(file, child->first);
    writeElement(file, *child->second);
  }
  // The text goes last, as readElement expects.
  writeWString(file, element.getWString());
}

}  // namespace

Bool cXML::writeCompact(iFile* file, Bool top_level) const {
  if (top_level) file->write(">", 1);
  writeElement(file, *this);
  // Write results are not checked, so this returns true whenever it returns.
  return true;
}

Bool cXML::saveCompact(const String& file_name) const {
  iFileManager* files = iFileManager::instance();
  if (!files) return false;
  cMemoryFile memory;
  // The whole document is gathered in memory first, so saveFile receives it in one call.
  const Bool written = writeCompact(&memory, true);
  try {
    files->saveFile(file_name, memory.bytes().data(), static_cast<UInt>(memory.bytes().size()));
  } catch (const cString<String>&) {
    return false;
  }
  return written;
}

}  // namespace Engine
