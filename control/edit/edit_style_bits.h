// The option bits of a column's edit-style flags (the high 16 bits of the
// word, meaning by style). The painters already name some of them; the rest
// are named here with the same scheme.
#pragma once

#include <cstdint>

#include "format/edit_style/drop_down_draw.h"
#include "render/painters/drop_down_cell.h"

constexpr uint32_t EDITFLAG_EDIT_UPPER = 0x80000000;
constexpr uint32_t EDITFLAG_EDIT_LOWER = 0x40000000;
constexpr uint32_t EDITFLAG_EDIT_AUTOSELECT = 0x20000000;
constexpr uint32_t EDITFLAG_EDIT_PASSWORD = 0x10000000;
constexpr uint32_t EDITFLAG_EDIT_AUTOVSCROLL = 0x04000000;
constexpr uint32_t EDITFLAG_EDIT_HSCROLLBAR = 0x02000000;
constexpr uint32_t EDITFLAG_EDIT_VSCROLLBAR = 0x01000000;
constexpr uint32_t EDITFLAG_EDIT_VALIDATECODE = 0x00400000;
constexpr uint32_t EDITFLAG_EDIT_DISPLAYONLY = 0x00200000;
constexpr uint32_t EDITFLAG_EDIT_NILISNULL = 0x00100000;
constexpr uint32_t EDITFLAG_EDIT_REQUIRED = 0x00080000;

constexpr uint32_t EDITFLAG_DDLB_SORTED = 0x80000000;
constexpr uint32_t EDITFLAG_DDLB_VSCROLLBAR = 0x10000000;
constexpr uint32_t EDITFLAG_DDLB_UPPER = 0x02000000;
constexpr uint32_t EDITFLAG_DDLB_LOWER = 0x01000000;
constexpr uint32_t EDITFLAG_DDLB_NILISNULL = 0x00800000;
constexpr uint32_t EDITFLAG_DDLB_REQUIRED = 0x00400000;

constexpr uint32_t EDITFLAG_DDGF_VSCROLLBAR = 0x20000000;
constexpr uint32_t EDITFLAG_DDGF_UPPER = 0x08000000;
constexpr uint32_t EDITFLAG_DDGF_LOWER = 0x04000000;
constexpr uint32_t EDITFLAG_DDGF_HSCROLLBAR = 0x02000000;
constexpr uint32_t EDITFLAG_DDGF_HSPLITSCROLL = 0x01000000;
constexpr uint32_t EDITFLAG_DDGF_NILISNULL = 0x00800000;
constexpr uint32_t EDITFLAG_DDGF_REQUIRED = 0x00400000;

constexpr uint32_t EDITFLAG_MASK_REQUIRED = 0x80000000;
constexpr uint32_t EDITFLAG_MASK_AUTOSKIP = 0x40000000;
constexpr uint32_t EDITFLAG_MASK_SPIN = 0x20000000;
constexpr uint32_t EDITFLAG_MASK_READONLY = 0x10000000;
constexpr uint32_t EDITFLAG_MASK_CODETABLE = 0x08000000;

constexpr uint32_t EDITFLAG_CHECKBOX_OTHER = 0x40000000;

// The flags a column without any gets: an editable drop-down list when its
// table column has a values list, else an edit.
constexpr uint32_t EDITFLAGS_DEFAULT_LIST = 0x40000002;
constexpr uint32_t EDITFLAGS_DEFAULT_EDIT = 0x00000001;
