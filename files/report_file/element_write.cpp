// New streams of a report file, of bytes or of a compiled image.
#include "files/report_file/element_write.h"

#include "files/object_image/image_writer.h"
#include "files/report_file/report_file_layout.h"

// Both writers make the element, fill it and release the stream whether or not the write
// succeeded; on failure the new element stays in the storage, and only the false result tells the
// caller.
bool rfWriteNewStream(IStorage* storage, const char* name, const void* data, uint32_t size) {
  IStream* stream = nullptr;
  if (storage->CreateStream(name, kCreateElementMode, 0, 0, &stream) != S_OK) return false;
  ULONG written = 0;
  // With no bytes there is no Write call, so data may then be null.
  const bool done = size == 0 || (stream->Write(data, size, &written) == S_OK && written == size);
  stream->Release();
  return done;
}

bool rfWriteImageStream(IStorage* storage, const char* name, ReportObject* report) {
  IStream* stream = nullptr;
  if (storage->CreateStream(name, kCreateElementMode, 0, 0, &stream) != S_OK) return false;
  ImageWriter writer;
  writer.output = stream;
  gfBuildObjectImage(&writer, report);
  const bool written = gfWriteObjectImage(&writer) == 1;
  stream->Release();
  return written;
}
