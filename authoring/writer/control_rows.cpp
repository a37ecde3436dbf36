/*
 * Turns table rows into ControlLayout records, copying kind, id, styles, options and rectangle
 * field by field. Before each copy, FixedText looks up the text the wizard puts into that id on
 * its own. A row that names a different text is refused.
 */
#include "writer/control_rows.h"

#include <stdexcept>
#include <string>

#include "formats/package_format.h"

namespace lading::writer {

TextRef FixedText(uint16_t id) {
  switch (id) {
    case kBackButtonId: return SectionText(kButtonTextSection, kBackButtonText);
    case kNextButtonId: return SectionText(kButtonTextSection, kNextButtonText);
    case kCancelButtonId: return SectionText(kButtonTextSection, kCancelButtonText);
    case kBannerTitleId: return PageText(0);
    case kBannerSubtitleId: return PageText(1);
    case kSpaceNeededLabelId: return SectionText(FolderPage, 6);
    case kSpaceAvailableLabelId: return SectionText(FolderPage, 7);
    case kRunNowButtonId: return SectionText(FinishPage, 6);
    case kRunAfterSetupId: return SectionText(FinishPage, 7);
    default: break;
  }
  // Ids in the paragraph range map to consecutive page texts: kFirstParagraphId + 2 gets page text
  // kFirstParagraphText + 2.
  if (id >= kFirstParagraphId && id < kFirstParagraphId + kParagraphCount)
    return PageText(kFirstParagraphText + (id - kFirstParagraphId));
  return NoText();
}

std::vector<ControlLayout> EncodeRows(const std::vector<ControlRow>& rows) {
  std::vector<ControlLayout> out;
  out.reserve(rows.size());
  for (const ControlRow& row : rows) {
    TextRef fixed = FixedText(row.id);
    // Ids without a fixed text accept any reference. The reference itself is not copied into the
    // record; only layout fields are.
    if (!(fixed == NoText()) && !(fixed == row.text))
      throw std::invalid_argument("control " + std::to_string(row.id) +
                                  " is given a text that the wizard does not put there");
    ControlLayout c;
    c.kind = row.kind;
    c.id = row.id;
    c.style = row.style;
    c.exStyle = row.exStyle;
    c.options = row.options;
    c.left = row.rect.left;
    c.top = row.rect.top;
    c.right = row.rect.right;
    c.bottom = row.rect.bottom;
    out.push_back(c);
  }
  return out;
}

}  // namespace lading::writer
