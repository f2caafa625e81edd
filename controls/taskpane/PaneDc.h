#pragma once

#include "controls/taskpane/zuZudozodiDid.h"

#include <QPainter>

namespace pixmoor {

// The pane's device context: one painter on the pane's image, shared by nested drawing
// routines and ended by the outermost one.
class zuZudozodiDid::Dc {
public:
    explicit Dc(zuZudozodiDid* pane) : pane_(pane) {
        if (pane_->m_painterDepth++ == 0)
            pane_->m_painter = new QPainter(&pane_->m_image);
    }
    ~Dc() {
        if (--pane_->m_painterDepth == 0) {
            delete pane_->m_painter;
            pane_->m_painter = nullptr;
        }
    }
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

private:
    zuZudozodiDid* pane_;
};

}  // namespace pixmoor
