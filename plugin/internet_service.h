// The InternetService the "Inet" object carries: the application fetches and
// posts URLs and opens hyperlinks through it, and the data that comes back is
// handed to the application's script routine "InternetData".
#pragma once

#include "plugin/runtime_interface.h"

struct ZTNETSCAPEPLUGIN;

// The run-time routines delivery uses, bound when the service is made.
struct NpDeliveryRoutines {
  OsFileOpenRead openRead = nullptr;
  OsFileRead read = nullptr;
  OsFileSize size = nullptr;
  OsFileClose close = nullptr;
  RtRoutineExecByName execByName = nullptr;
  RtReturnValueGet returnValue = nullptr;
  ObInetBinaryArg binaryArgument = nullptr;
};

class InternetService final : public NpCounted<IInternetService> {
 public:
  // Binds the routines from the instance's run-time module.
  explicit InternetService(ZTNETSCAPEPLUGIN* owner);

  uint32_t GetURL(void* session, const char* url, uint32_t object) override;
  uint32_t PostURL(void* session, const char* url, const char* data, uint32_t length, const char* headers,
                   uint32_t object) override;
  uint32_t Hyperlink(void* session, const char* url) override;
  uint32_t DeliverInternetData(const char* url, const char* data, uint32_t length, const char* fileName,
                               uint32_t object, IStreamSink* sink) override;

  ZTNETSCAPEPLUGIN* owner;
  NpDeliveryRoutines routines;
};

// GetURL: marks a URL request pending, makes a StreamSink for `object` the
// instance's sink (releasing the one it replaces; no sink when it cannot be
// made) and asks the browser for `url` as a stream. Always 0.
uint32_t npGetURL(InternetService& service, void* session, const char* url, uint32_t object);

// PostURL: as GetURL, then posts the header text (without its NUL) followed
// by `length` bytes of `data`, or the data alone for empty headers. 0 when
// the browser took it; NP_RESULT_FAILED when it refused or the body could
// not be had.
uint32_t npPostURL(InternetService& service, void* session, const char* url, const char* data, uint32_t length,
                   const char* headers, uint32_t object);

// Hyperlink: asks the browser to show `url` in the whole window ("_top").
// Always 0.
uint32_t npHyperlink(InternetService& service, const char* url);

// DeliverInternetData: runs "InternetData" of `object` with the bytes of
// `fileName` (read with the run time's file routines; its buffer is freed
// afterwards) or, without a file name, `length` bytes of `data`. A file that
// cannot be opened or read into memory delivers nothing. Then `sink`, when it
// is still the instance's sink, is released and the instance left without
// one. 0 when the routine ran, else NP_RESULT_FAILED.
uint32_t npDeliverInternetData(InternetService& service, const char* url, const char* data, uint32_t length,
                               const char* fileName, uint32_t object, IStreamSink* sink);
