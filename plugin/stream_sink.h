// The StreamSink a GetURL or PostURL makes: it gathers the browser's stream
// for the request in one block of memory and, when the stream is complete,
// has its InternetService deliver the bytes. It keeps the run-time library
// loaded and an instance reference on the request's object while it lives.
#pragma once

#include <cstddef>

#include "plugin/runtime_interface.h"

class InternetService;

class StreamSink final : public NpCounted<IStreamSink> {
 public:
  // Appends the bytes; the block grows with the data (to 4 GiB less one
  // byte). Bytes that do not fit, or for which memory runs out, break the
  // sink: it then delivers nothing. 0.
  int32_t Write(const void* buffer, int32_t length) override;
  // NP_RESULT_FAILED without an object reference, for a broken sink or one
  // that has delivered already (a stream completed as a file is also ended);
  // otherwise the service's DeliverInternetData for the gathered bytes (or
  // `fileName`).
  uint32_t Finish(const char* fileName) override;
  uint32_t Reserved(void*) override { return 0; }

  const char* url() const { return url_; }
  uint32_t length() const { return length_; }
  uint32_t object() const { return object_; }

 private:
  friend StreamSink* npInstanceRef(void* session, const char* url, InternetService* service, uint32_t object);
  StreamSink() = default;
  ~StreamSink() override;

  char* url_ = nullptr;
  char* data_ = nullptr;
  uint32_t length_ = 0;
  std::size_t capacity_ = 0;
  bool broken_ = false;
  bool delivered_ = false;
  uint32_t object_ = 0;
  InternetService* service_ = nullptr;
  HMODULE module_ = 0;
  void* session_ = nullptr;
  ObInsertInstanceRef insertReference_ = nullptr;
  ObClearInstanceRef clearReference_ = nullptr;
};

// Makes a sink for `object` with a count of 0: copies the URL, loads the
// run-time library from the plug-in's directory again, binds
// "OB_INSERT_INSTANCE_REF" and "OB_CLEAR_INSTANCE_REF", takes a reference on
// `service` and lets the run time add an instance reference for the object.
// Null, with nothing kept, when the library or a routine is missing or
// memory runs out.
StreamSink* npInstanceRef(void* session, const char* url, InternetService* service, uint32_t object);
