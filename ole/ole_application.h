// The per-task OLE application object: it checks the OLE library's version,
// initialises OLE, registers the OLE clipboard formats, sets up the message
// filter and holds the clipboard data object; destroyed, it flushes the
// clipboard and uninitialises OLE. Its start state tells the session
// whether OLE is usable.
#pragma once

#include <cstdint>

#include "ole/clipboard_data_object.h"
#include "platform/ole/object_interfaces.h"
#include "runtime/objects/sh_object.h"
#include "runtime/objects/sh_ptr_array.h"

class OleSession;
class ZTOLEMESSAGEFILTER;

// Start states.
constexpr int16_t OLE_APP_UNFINISHED = 0;
constexpr int16_t OLE_APP_READY = 1;
constexpr int16_t OLE_APP_NO_SESSION = 2;
constexpr int16_t OLE_APP_OLE_TOO_OLD = 3;
constexpr int16_t OLE_APP_LIBRARIES_TOO_OLD = 4;
constexpr int16_t OLE_APP_INIT_FAILED = 5;
constexpr int16_t OLE_APP_NO_LIST = 6;

constexpr int32_t kOleDefaultCallTimeout = 300000;
constexpr int kOleOfferedFormatCount = 5;

// Codes of RevokeObject.
constexpr int32_t OLE_ERR_NOT_REGISTERED = -5999;

class OleApplication : public ShObject {
 public:
  // Starts OLE for `session`'s task; failures show in startState only.
  OleApplication(PoolHeap* heap, uint32_t ownerTag, OleSession* session);
  // Flushes the clipboard, removes the message filter and uninitialises
  // OLE when this object initialised it.
  ~OleApplication() override;

  // Raise and lower the open-object count of the current task's
  // application; nothing without one.
  static void IncrementOpenCount();
  static void DecrementOpenCount();

  // 1 when both counts are 0.
  int16_t IsIdle() const;
  // A non-zero flag adds one; a zero flag takes one away, down to 0.
  void CountFirst(int16_t up);
  void CountSecond(int16_t up);
  // The time-out becomes `milliseconds` while it is above 0; a time-out of
  // 0 or below goes back to 300000.
  void SetCallTimeout(int32_t milliseconds);
  // 1 when the format is one of the offered ones or `object` answers it.
  int16_t IsFormatOffered(IDataObject* object, const FORMATETC* format);
  // Appends `object` to the object list; 0, or -1 without memory.
  int32_t RegisterObject(void* object);
  // Removes the last entry holding `object`; 0, or -5999 when it is not there.
  int32_t RevokeObject(void* object);

  FORMATETC offeredFormats[kOleOfferedFormatCount];
  int16_t formatCount = 0;
  CLIPFORMAT embedSourceFormat = 0;
  CLIPFORMAT embeddedObjectFormat = 0;
  CLIPFORMAT objectDescriptorFormat = 0;
  CLIPFORMAT linkSourceFormat = 0;
  CLIPFORMAT linkSourceDescriptorFormat = 0;
  int32_t firstCount = 0;
  int32_t secondCount = 0;
  int16_t oleReadyMade = 0;
  ShPtrArray* objectList = nullptr;
  ZTOLEMESSAGEFILTER* messageFilter = nullptr;
  int32_t callTimeout = kOleDefaultCallTimeout;
  int32_t openCount = 0;
  int16_t startState = OLE_APP_UNFINISHED;
  ZTOLECLIPBOARDDATAOBJECT clipboardData;

 private:
  bool initialisedOle_ = false;  // OleInitialize answered success for this object
};
