// A list of advise sinks under connection numbers, as objects keep them for
// IOleObject::Advise and IDataObject::DAdvise. Header only, for our servers
// too. The list holds a reference on each sink until it is removed or the
// list goes.
#pragma once

#include <utility>
#include <vector>

#include "platform/ole/object_interfaces.h"

class AdviseSinks {
 public:
  AdviseSinks() = default;
  AdviseSinks(const AdviseSinks&) = delete;
  AdviseSinks& operator=(const AdviseSinks&) = delete;
  ~AdviseSinks() {
    for (auto& entry : sinks_) entry.second->Release();
  }

  // Adds `sink` under a new connection number. E_INVALIDARG for null.
  HRESULT add(IAdviseSink* sink, DWORD* connection) {
    if (sink == nullptr || connection == nullptr) return E_INVALIDARG;
    sink->AddRef();
    *connection = next_++;
    sinks_.emplace_back(*connection, sink);
    return S_OK;
  }

  // Removes the sink of `connection`; OLE_E_NOCONNECTION without one.
  HRESULT remove(DWORD connection) {
    for (auto at = sinks_.begin(); at != sinks_.end(); ++at) {
      if (at->first != connection) continue;
      at->second->Release();
      sinks_.erase(at);
      return S_OK;
    }
    return OLE_E_NOCONNECTION;
  }

  // Calls `tell` with each sink, in the order they were added.
  template <typename Tell>
  void each(Tell tell) const {
    for (const auto& entry : sinks_) tell(entry.second);
  }

 private:
  std::vector<std::pair<DWORD, IAdviseSink*>> sinks_;
  DWORD next_ = 1;
};
