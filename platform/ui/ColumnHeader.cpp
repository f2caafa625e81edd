/*
 * Checks and stores a column's properties, then tells the owning collection, if the column is in
 * one, so that the list view follows.
 */
#include "platform/ui/ColumnHeader.h"

#include "platform/ui/ColumnHeaders.h"
#include "platform/vb/Err.h"

namespace pixmoor::ui {

void ColumnHeader::setText(const QString& text) {
    text_ = text;
    changed();
}

void ColumnHeader::setWidth(double twips) {
    if (twips < 0)
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    width_ = twips;
    changed();
    // ColumnHeaders::Add writes width_ directly, so only a width set through here is reported as
    // given.
    if (owner_)
        owner_->widthGiven(index_);
}

void ColumnHeader::setAlignment(int alignment) {
    if (alignment < lvwColumnLeft || alignment > lvwColumnCenter)
        throw vb::Err(vb::vbErrInvalidPropertyValue);
    alignment_ = alignment;
    changed();
}

void ColumnHeader::changed() {
    if (owner_)
        owner_->changed();
}

}  // namespace pixmoor::ui
