// The list enumerators: Next, Skip, Reset and Clone over a vector.
#include "platform/ole/enumerators.h"

#include <algorithm>

#include "platform/ole/counted_unknown.h"
#include "platform/ole/object_runtime.h"

namespace {

// The enumeration shared by both kinds; Derived holds the interface id and
// how one record is handed out.
template <typename Interface, typename Record>
class ListEnumerator final : public CountedUnknown<ListEnumerator<Interface, Record>, Interface> {
 public:
  // The vector's copy duplicates bare pointers only, so hold must take a reference for each stored
  // record; the destructor gives them back.
  ListEnumerator(std::vector<Record> records, std::size_t next, const IID& iid)
      : CountedUnknown<ListEnumerator, Interface>(oleLiveObjectCounter()),
        records_(std::move(records)),
        next_(next),
        iid_(iid) {
    for (Record& record : records_) hold(record);
  }
  ~ListEnumerator() override {
    for (Record& record : records_) drop(record);
  }

  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, iid_)) return static_cast<Interface*>(this);
    return nullptr;
  }

  HRESULT Next(ULONG count, Record* records, ULONG* fetched) override {
    if (fetched != nullptr) *fetched = 0;
    if (records == nullptr) return E_POINTER;
    // Without a count of records fetched, a caller asking for several could not tell how many were
    // filled in.
    if (fetched == nullptr && count > 1) return E_INVALIDARG;
    ULONG done = 0;
    while (done < count && next_ < records_.size()) {
      // Each record handed out gets its own reference, which the caller must release. Over three
      // records, Next(2) gives two and S_OK, and the following Next(2) gives one and S_FALSE.
      records[done] = records_[next_++];
      hold(records[done++]);
    }
    if (fetched != nullptr) *fetched = done;
    return done == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const std::size_t left = records_.size() - next_;
    // Stops at the end of the list: with one record left, Skip(5) moves by one and answers
    // S_FALSE.
    next_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(Interface** out) override {
    if (out == nullptr) return E_POINTER;
    *out = new ListEnumerator(records_, next_, iid_);
    return S_OK;
  }

 private:
  // The target device pointer is cleared because the list does not own the block it points to.
  static void hold(FORMATETC& record) { record.ptd = nullptr; }
  static void drop(FORMATETC&) {}
  static void hold(STATDATA& record) {
    record.formatetc.ptd = nullptr;
    if (record.pAdvSink != nullptr) record.pAdvSink->AddRef();
  }
  static void drop(STATDATA& record) {
    if (record.pAdvSink != nullptr) record.pAdvSink->Release();
  }
  // Monikers are used without a null check, so the list must not contain null.
  static void hold(IMoniker*& record) { record->AddRef(); }
  static void drop(IMoniker*& record) { record->Release(); }

  std::vector<Record> records_;
  std::size_t next_;
  // Kept as a reference, so the id must outlive the enumerator; the functions below pass the
  // global interface ids.
  const IID& iid_;
};

}  // namespace

IEnumFORMATETC* oleCreateFormatEnumerator(const std::vector<FORMATETC>& formats) {
  return new ListEnumerator<IEnumFORMATETC, FORMATETC>(formats, 0, IID_IEnumFORMATETC);
}

IEnumSTATDATA* oleCreateStatDataEnumerator(const std::vector<STATDATA>& entries) {
  return new ListEnumerator<IEnumSTATDATA, STATDATA>(entries, 0, IID_IEnumSTATDATA);
}

IEnumMoniker* oleCreateMonikerEnumerator(const std::vector<IMoniker*>& monikers) {
  return new ListEnumerator<IEnumMoniker, IMoniker*>(monikers, 0, IID_IEnumMoniker);
}
