/*
 * Maps each page id to its dialog procedure through a fixed table searched in order, and the first
 * matching row wins. An id not listed, or one that a u8 field cannot hold, gets CommonPageProc.
 */
#include "wizard/pages/page_procedures.h"

#include "formats/package_format.h"
#include "wizard/common_page.h"
#include "wizard/pages/progress_finish_pages.h"

namespace lading {
namespace {

struct PageProcedureRow {
  u8 pageId;
  DLGPROC procedure;
};

const PageProcedureRow kPageProcedures[] = {
    {WelcomePage, WelcomePageProc},
    {InformationPage, InformationPageProc},
    {LicencePage, LicencePageProc},
    {FolderPage, FolderPageProc},
    {ConfirmationPage, ConfirmationPageProc},
    {ProgressPage, ProgressPageProc},
    {FinishPage, FinishPageProc},
    {LanguagePage, LanguagePageProc},
};

}  // namespace

DLGPROC PageProcedure(i32 pageId) {
  for (const PageProcedureRow& row : kPageProcedures)
    if (row.pageId == pageId) return row.procedure;
  return CommonPageProc;
}

}  // namespace lading
