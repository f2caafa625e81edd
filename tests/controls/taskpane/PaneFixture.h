#pragma once

#include "controls/taskpane/zuZudozodiDid.h"
#include "platform/ui/ImageList.h"
#include "platform/vb/MsgBox.h"
#include "tests/controls/ThemeFixture.h"

#include <gtest/gtest.h>
#include <QStringList>

#include <memory>

namespace pixmoor::test {

// Records every message box instead of showing it.
struct MessageLog {
    QStringList prompts;
    QStringList titles;
    vb::ScopedMsgBoxHandler handler{[this](const vb::MsgBoxRequest& r) {
        prompts << r.prompt;
        titles << r.title;
        return int(vb::vbOK);
    }};
};

// A shown pane of the given size inside a host window.
struct PaneHost {
    QWidget window;
    zuZudozodiDid* pane;
    explicit PaneHost(int w = 220, int h = 400) {
        pane = new zuZudozodiDid(&window);
        pane->setGeometry(0, 0, w, h);
        window.resize(w + 50, h + 50);
        window.show();
    }
};

// An image list of 16 x 16 icons with the given keys.
inline std::unique_ptr<ui::ImageList> iconList(const QStringList& keys) {
    auto list = std::make_unique<ui::ImageList>();
    for (const QString& k : keys) {
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(QColor(200, 30, 30));
        list->listImages().Add(0, k, img);
    }
    return list;
}

}  // namespace pixmoor::test
