#pragma once

// Which roads into the library this build of the host takes. A road that is closed leaves its menu entries
// disabled; the calls behind it are written and compiled all the same, and opening it is flipping its switch.
namespace host::reach {

// CQUOR::execute and CQUOR::executeUser: every library command of the menus and the typed names.
inline constexpr bool kCommands = false;
// CreateDLMgr, CreateNewView and the view settings (grid, north orientation, zoom to extents at opening).
inline constexpr bool kViews = false;
// The off-screen pictures and the printer drawer (export of the view, print preview, PDF).
inline constexpr bool kPictures = false;

} // namespace host::reach
