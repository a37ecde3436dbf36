// Which dialog procedure shows each page of the sequence. Each page's procedure is defined in
// its own file of this folder; a page without one runs the common page behaviour.
#pragma once

#include <windows.h>

#include "platform/types.h"

namespace lading {

INT_PTR CALLBACK WelcomePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK InformationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK LicencePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FolderPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ConfirmationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK LanguagePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The procedure of page `pageId`; the common page behaviour for an id without its own.
DLGPROC PageProcedure(i32 pageId);

}  // namespace lading
