#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>

class QAction;
class QMenu;

namespace pixmoor {

// The hidden form that holds the popup menus of the main window: the outputs of the basket
// and of the preview, the tools, the wallpaper styles, the task menus, and the basket and
// folder context menus. Loaded at start-up and never shown. Its menu tree is one table
// (frmDummy.cpp): captions as stored, control-array indexes, separators and hidden items.
class frmDummy : public QWidget {
    Q_OBJECT
public:
    explicit frmDummy(QWidget* parent = nullptr);
    ~frmDummy() override;

    // The loaded form, or nullptr.
    static frmDummy* instance();

    // A menu of the tree by name ("mnuSaveAsParent"), or nullptr.
    QMenu* menu(const QString& name) const;
    // An item of a menu array by name and index ("mnuSaveAs", 16), or nullptr; a single item
    // (no array) has the index -1.
    QAction* item(const QString& array, int index = -1) const;
    // The indexes of an array, in menu order.
    QList<int> indexes(const QString& array) const;

    // What a click on an item of an array does: the handler receives the item's index (-1 for
    // a single item). An array without a handler ignores clicks.
    using ClickHandler = std::function<void(std::int16_t index)>;
    void setClickHandler(const QString& array, ClickHandler handler);
    // Runs the item's click as the user's click does.
    void click(const QString& array, int index = -1);

    // The top menus of the form, as the main window pops them up.
    QMenu* mnuToolsParent = nullptr;
    QMenu* mnuContextBasketParent = nullptr;
    QMenu* mnuSavePreviewAsParent = nullptr;
    QMenu* mnuJPEGTransformationParent = nullptr;
    QMenu* mnuDeskWallpaperParent = nullptr;
    QMenu* mnuSaveAsParent = nullptr;
    QMenu* mnuAdjustParent = nullptr;
    QMenu* mnuFiltersParent = nullptr;
    QMenu* mnuEnhancementParent = nullptr;
    QMenu* mnuOptimizePreview = nullptr;
    QMenu* mnuContextFolderParent = nullptr;
    QMenu* mnuContextJPEGTransformParent = nullptr;

private:
    void buildMenus();

    QHash<QString, QMenu*> menus_;
    QHash<QString, std::map<int, QAction*>> items_;
    QHash<QString, ClickHandler> handlers_;
};

}  // namespace pixmoor
