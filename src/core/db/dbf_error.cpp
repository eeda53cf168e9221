#include <unistd.h>

#include <cstdio>

#include "db/dbf.h"

namespace zeti {

std::string dbf_message_no_memory(const char* what, unsigned long size) {
  char text[96];
  std::snprintf(text, sizeof text, "GlobalLock %s [%lu] == NULL", what, size);
  return text;
}

// The counts are the 16-bit values the file operations return.
std::string dbf_message_short(int code, unsigned count, const char* what) {
  char text[96];
  std::snprintf(text, sizeof text,
                code == kDbfShortWrite ? "nur %u Bytes %s geschrieben" : "nur %u Bytes %s gelesen",
                count & 0xFFFFu, what);
  return text;
}

DbfHandle::~DbfHandle() {
  if (fd >= 0) ::close(fd);
}

void dbf_error(Dbf& db, int code, const std::string& text) {
  if (db.errors) {
    db.errors->code = code;
    db.errors->text = text;
  }
  db.handle.reset();  // the file, window, index blocks and handle go with it
}

}  // namespace zeti
