/*
 * Keeps menus as plain models in a map keyed by id, built up by the Append calls, and makes Qt
 * objects only in SetMenu, which fills a QMenuBar on the window's widget, and in TrackPopupMenu,
 * which fills a QMenu on the stack and runs it. Each item holds a QPointer to the action it last
 * got, so Enable and Check also change a menu already shown, and the pointer turns null once Qt
 * deletes that action. A bar's height goes into the window's client mapping as its top, and
 * RemoveBar sets it back to 0. Recursion through pop-ups stops below depth 8.
 */
#include "platform/windows/menu.h"

#include "platform/text/qt_convert.h"
#include "platform/windows/app.h"
#include "platform/windows/message_loop.h"
#include "platform/windows/window_host.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <map>
#include <vector>

namespace platform {

namespace {

// A nonzero popup makes the item open that menu, and its id is then never matched. A separator
// likewise carries no id.
struct Item {
    uint32_t id = 0;
    MenuId popup = 0;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    std::string text;
    QPointer<QAction> action;
};

struct Model {
    bool bar = false;
    bool owned = false;  // appended to another menu, which destroys it
    WindowId window = 0;  // the window a bar is on
    std::vector<Item> items;
    QPointer<QMenuBar> menuBar;
};

// Plain data, made on first use; the Qt objects belong to the windows' widgets.
struct Menus {
    std::map<MenuId, Model> models;
    MenuId next = 1;
    std::deque<uint32_t> queuedChoices;
};

// Allocated on the first call and never deleted, so the models can be built before main() and are
// still there while the process ends.
Menus& GetMenus()
{
    static Menus* menus = new Menus;
    return *menus;
}

Model* Find(MenuId menu)
{
    auto& models = GetMenus().models;
    auto it = models.find(menu);
    return it == models.end() ? nullptr : &it->second;
}

// Ids start at 1 and only grow, so 0 never names a menu; SetMenu and GetMenu use 0 for no bar.
MenuId Make(bool bar)
{
    Menus& menus = GetMenus();
    MenuId id = menus.next++;
    menus.models[id].bar = bar;
    return id;
}

// Calls f on every item with the id in the menu and its pop-ups.
template <typename F>
bool ForEachById(MenuId menu, uint32_t id, F f, int depth = 0)
{
    Model* model = Find(menu);
    // The depth cap also ends the recursion when a pop-up can be reached from itself through other
    // menus.
    if (!model || depth > 8) {
        return false;
    }
    bool found = false;
    for (Item& item : model->items) {
        if (item.popup) {
            // found is or-ed so that a match in one pop-up is not lost when a later item also
            // searches.
            found |= ForEachById(item.popup, id, f, depth + 1);
        } else if (!item.separator && item.id == id) {
            f(item);
            found = true;
        }
    }
    return found;
}

void ApplyState(Item& item)
{
    if (item.action) {
        item.action->setEnabled(item.enabled);
        // Only a checked item shows a mark; Qt draws an empty box for every checkable one.
        item.action->setCheckable(item.checked);
        item.action->setChecked(item.checked);
    }
}

// Fills a Qt menu or bar from the model. onChoice receives the chosen id.
template <typename Target, typename OnChoice>
void Fill(Target* target, MenuId menu, const OnChoice& onChoice, int depth = 0)
{
    Model* model = Find(menu);
    if (!model || depth > 8) {
        return;
    }
    for (Item& item : model->items) {
        if (item.separator) {
            // Each Fill overwrites the item's action, so later state changes reach only the newest
            // Qt copy. After a tracked pop-up's QMenu dies, the pointer is null again.
            item.action = target->addSeparator();
        } else if (item.popup) {
            auto* sub = new QMenu(QtFromCp932(item.text), target);
            Fill(sub, item.popup, onChoice, depth + 1);
            item.action = target->addMenu(sub);
        } else {
            QAction* action = target->addAction(QtFromCp932(item.text));
            uint32_t id = item.id;
            // The id is captured by value, so the slot does not depend on the item, which may move
            // when its vector grows.
            QObject::connect(action, &QAction::triggered, [onChoice, id] { onChoice(id); });
            item.action = action;
        }
        ApplyState(item);
    }
}

// The bar is hidden at once but deleted on a later pass of the event loop. Resetting top makes
// client coordinates start at the widget's top again.
void RemoveBar(Model& model)
{
    if (model.menuBar) {
        model.menuBar->hide();
        model.menuBar->deleteLater();
    }
    model.menuBar = nullptr;
    if (model.window) {
        ClientMapping mapping = GetClientMapping(model.window);
        mapping.top = 0;
        SetClientMapping(model.window, mapping);
    }
    model.window = 0;
}

void DestroyTree(MenuId menu, int depth)
{
    Model* model = Find(menu);
    if (!model || depth > 8) {
        return;
    }
    // A bar still on a window is left to the window's widget, which deletes it: menus in static
    // storage are destroyed after the application object is gone and must not touch Qt.
    for (Item& item : model->items) {
        if (item.popup) {
            DestroyTree(item.popup, depth + 1);
        }
    }
    GetMenus().models.erase(menu);
}

}  // namespace

MenuId CreateMenu() { return Make(true); }
MenuId CreatePopupMenu() { return Make(false); }

bool DestroyMenu(MenuId menu)
{
    if (!Find(menu)) {
        return false;
    }
    DestroyTree(menu, 0);
    return true;
}

// Duplicate ids are accepted. The state calls then change every item with that id.
bool AppendMenuItem(MenuId menu, uint32_t id, const char* sjisText)
{
    Model* model = Find(menu);
    if (!model) {
        return false;
    }
    Item item;
    item.id = id;
    item.text = sjisText ? sjisText : "";
    model->items.push_back(std::move(item));
    return true;
}

bool AppendMenuSeparator(MenuId menu)
{
    Model* model = Find(menu);
    if (!model) {
        return false;
    }
    Item item;
    item.separator = true;
    model->items.push_back(std::move(item));
    return true;
}

bool AppendMenuPopup(MenuId menu, MenuId popup, const char* sjisText)
{
    Model* model = Find(menu);
    Model* sub = Find(popup);
    // Bars and pop-ups that already belong to a menu are refused, which keeps each pop-up
    // destroyed by exactly one parent.
    if (!model || !sub || menu == popup || sub->bar || sub->owned) {
        return false;
    }
    sub->owned = true;
    Item item;
    item.popup = popup;
    item.text = sjisText ? sjisText : "";
    model->items.push_back(std::move(item));
    return true;
}

bool EnableMenuItem(MenuId menu, uint32_t id, bool enable)
{
    return ForEachById(menu, id, [enable](Item& item) {
        item.enabled = enable;
        ApplyState(item);
    });
}

bool CheckMenuItem(MenuId menu, uint32_t id, bool check)
{
    return ForEachById(menu, id, [check](Item& item) {
        item.checked = check;
        ApplyState(item);
    });
}

bool GetMenuItemState(MenuId menu, uint32_t id, MenuItemState& state)
{
    // With duplicate ids, this reports the first item found depth-first; state is left untouched
    // when none matches.
    bool first = true;
    return ForEachById(menu, id, [&](Item& item) {
        if (first) {
            state.enabled = item.enabled;
            state.checked = item.checked;
            state.text = item.text;
            first = false;
        }
    });
}

bool GetMenuItem(MenuId menu, int index, uintptr_t& idOrPopup, std::string& sjisText)
{
    Model* model = Find(menu);
    if (!model || index < 0 || static_cast<size_t>(index) >= model->items.size()) {
        return false;
    }
    const Item& item = model->items[static_cast<size_t>(index)];
    // A command whose id is 0 reads back as 0, just like a separator.
    idOrPopup = item.popup ? item.popup : (item.separator ? 0 : item.id);
    sjisText = item.text;
    return true;
}

bool SetMenu(WindowId window, MenuId menu)
{
    QWidget* widget = GetWindowWidget(window);
    if (!widget) {
        return false;
    }
    // Clears whatever bar this window has, the same menu's included, so a bar is never filled
    // twice on one widget.
    for (auto& [id, model] : GetMenus().models) {
        if (model.window == window) {
            RemoveBar(model);
        }
    }
    if (menu == 0) {
        return true;
    }
    Model* model = Find(menu);
    if (!model || !model->bar) {
        return false;
    }
    // If the menu is a bar on another window, this takes it off there and resets that window's
    // client top.
    RemoveBar(*model);
    auto* bar = new QMenuBar(widget);
    Fill(bar, menu, [window](uint32_t id) { PostMessage(window, kWmCommand, id, 0); });
    // findChildren searches recursively, so the menus of nested pop-ups also report closing.
    for (QMenu* popup : bar->findChildren<QMenu*>()) {
        QObject::connect(popup, &QMenu::aboutToHide, bar, &NoteMenuClosed);
    }
    int32_t height = GetMenuBarHeight();
    bar->setGeometry(0, 0, widget->width(), height);
    bar->show();
    model = Find(menu);
    model->menuBar = bar;
    model->window = window;
    ClientMapping mapping = GetClientMapping(window);
    mapping.top = height;
    SetClientMapping(window, mapping);
    return true;
}

MenuId GetMenu(WindowId window)
{
    for (auto& [id, model] : GetMenus().models) {
        if (model.window == window && window != 0) {
            return id;
        }
    }
    return 0;
}

bool DrawMenuBar(WindowId window)
{
    QWidget* widget = GetWindowWidget(window);
    MenuId menu = GetMenu(window);
    Model* model = Find(menu);
    if (!widget || !model || !model->menuBar) {
        return false;
    }
    model->menuBar->setGeometry(0, 0, widget->width(), GetMenuBarHeight());
    model->menuBar->update();
    return true;
}

int32_t GetMenuBarHeight()
{
    // Measured once from a throwaway bar with one menu. The floor of 1 keeps the cache from
    // reading as unset and probing again.
    static int32_t height = 0;
    if (height == 0) {
        EnsureApplication();
        QMenuBar probe;
        probe.addMenu(QStringLiteral("M"));
        height = std::max(probe.sizeHint().height(), 1);
    }
    return height;
}

uint32_t TrackPopupMenu(MenuId menu, int32_t x, int32_t y, WindowId owner)
{
    Menus& menus = GetMenus();
    if (!Find(menu) || !IsWindow(owner)) {
        return 0;
    }
    uint32_t chosen = 0;
    // Queued choices are taken first in, first out, one per call, even when the menu has no item
    // with that id.
    if (!menus.queuedChoices.empty()) {
        chosen = menus.queuedChoices.front();
        menus.queuedChoices.pop_front();
    } else {
        QMenu popup(GetWindowWidget(owner));
        Fill(&popup, menu, [&chosen](uint32_t id) { chosen = id; });
        // exec runs a nested event loop and returns on close. A triggered action has set chosen by
        // then, and a dismissal leaves it 0.
        popup.exec(QPoint(x, y));
    }
    if (chosen != 0) {
        PostMessage(owner, kWmCommand, chosen, 0);
    }
    return chosen;
}

void QueuePopupMenuChoice(uint32_t id)
{
    GetMenus().queuedChoices.push_back(id);
}

}  // namespace platform
