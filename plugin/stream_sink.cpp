// Gathering a stream for the application and handing it on.
#include "plugin/stream_sink.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "plugin/internet_service.h"
#include "plugin/runtime_start.h"

namespace {

// Collects a browser stream in one growing buffer and hands it, at most once, to the service's
// DeliverInternetData. npInstanceRef gives the sink its own holds on the run-time library, the
// service and the object; Write appends, Finish delivers, and the destructor gives the holds back.
constexpr std::size_t kFirstBlock = 4096;

}  // namespace

StreamSink* npInstanceRef(void* session, const char* url, InternetService* service, uint32_t object) {
  if (!url || !service) return nullptr;
  char* copy = strdup(url);
  if (!copy) return nullptr;
  HINSTANCE module = LoadLibrary(npRuntimeLibraryPath().c_str());
  if (module < NP_FIRST_GOOD_MODULE) {
    std::free(copy);
    return nullptr;
  }
  auto insert = npRuntimeRoutine<ObInsertInstanceRef>(module, "OB_INSERT_INSTANCE_REF");
  auto clear = npRuntimeRoutine<ObClearInstanceRef>(module, "OB_CLEAR_INSTANCE_REF");
  // Both are bound before the sink exists, so the destructor can call clearReference_ unchecked.
  if (!insert || !clear) {
    FreeLibrary(module);
    std::free(copy);
    return nullptr;
  }
  auto* sink = new StreamSink();
  sink->url_ = copy;
  sink->module_ = module;
  sink->session_ = session;
  sink->insertReference_ = insert;
  sink->clearReference_ = clear;
  sink->service_ = service;
  service->AddRef();
  insert(session, object, &sink->object_);
  return sink;
}

StreamSink::~StreamSink() {
  std::free(url_);
  std::free(data_);
  // Must come before FreeLibrary, since the routine's code lies in that module.
  if (object_ != 0) clearReference_(session_, &object_);
  service_->Release();
  FreeLibrary(module_);
}

int32_t StreamSink::Write(const void* buffer, int32_t length) {
  if (broken_ || length <= 0 || !buffer) return 0;
  std::size_t needed = static_cast<std::size_t>(length_) + static_cast<std::size_t>(length);
  // length_ has 32 bits; a stream too long for it is marked broken and never delivered in part.
  if (needed >= std::numeric_limits<uint32_t>::max()) {
    broken_ = true;
    return 0;
  }
  if (needed > capacity_) {
    // Doubles until it fits: 5000 bytes into an empty sink take 8192.
    std::size_t capacity = capacity_ == 0 ? kFirstBlock : capacity_;
    while (capacity < needed) capacity *= 2;
    // On failure data_ still owns the old block, which the destructor frees.
    void* grown = std::realloc(data_, capacity);
    if (!grown) {
      broken_ = true;
      return 0;
    }
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
  }
  std::memcpy(data_ + length_, buffer, static_cast<std::size_t>(length));
  length_ = static_cast<uint32_t>(needed);
  return 0;
}

uint32_t StreamSink::Finish(const char* fileName) {
  if (object_ == 0 || broken_ || delivered_) return NP_RESULT_FAILED;
  // Set before the call, so a Finish made during delivery fails too.
  delivered_ = true;
  return service_->DeliverInternetData(url_, data_, length_, fileName, object_, this);
}
