/*
 * Ties four kinds of list-like form controls to Qt widgets and keeps both sides in step. From
 * model to widget, syncKind() compares what is shown with the model and touches only what differs,
 * which keeps selection and cursor steady. From widget to model, signal handlers pass through
 * fromWidget() and check the index against the model before using it. Entries are rebuilt before
 * the selection is set, since rebuilding loses it. The functions at the end create the bindings
 * and hand them to the caller.
 */
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "app/binding_factory.h"
#include "app/form_view.h"
#include "app/qt_look.h"
#include "app/qt_text.h"
#include "ui/controls.h"

namespace vlrs::qt {

namespace {

// A list view column narrower than this shows no caption and no data: it is kept out of view.
constexpr int kNarrowestShownColumnPx = 12;
// A line edit keeps this much of its width beside its text.
constexpr int kLineEditMarginsPx = 4;

// Keeps the order, and the bindings depend on it: an index in the widget is used directly as an
// index in the model.
QStringList ToQStringList(const std::vector<std::string>& items) {
  QStringList out;
  out.reserve(static_cast<qsizetype>(items.size()));
  for (const auto& i : items) out << ToQString(i);
  return out;
}

// A drop-down list or an editable combo. The list follows the model's entries; the edit part shows
// the model's text (the design-time text until a first selection).
class ComboBoxBinding : public ControlBinding {
 public:
  // The base class is built first with the new widget, so widget() can already be cast in the
  // member list; the type is the one created a line above.
  ComboBoxBinding(ui::ComboBox& combo, FormView& view)
      : ControlBinding(combo, new QComboBox(&view), view),
        model_(combo),
        combo_(static_cast<QComboBox*>(widget())) {
    const bool editable = combo.style() == ui::ComboBox::Style::DropDownCombo;
    combo_->setEditable(editable);
    // Entries come from the model only; typing neither adds entries nor completes them.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setMaxVisibleItems(12);
    if (editable) {
      combo_->setCompleter(nullptr);
      watch(combo_->lineEdit());
      // textEdited reports typing only, not text set by code, so the setEditText() in syncKind()
      // does not come back as a user's edit.
      QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        fromWidget([this, text] { model_.setText(ToStd(text)); });
      });
    }
    // activated comes only from a choice by the user, also when the same entry is picked again;
    // setCurrentIndex() in syncKind() does not raise it.
    QObject::connect(combo_, &QComboBox::activated, this, [this](int index) {
      fromWidget([this, index] {
        if (index >= 0 && index < model_.listCount()) model_.setListIndex(index);
      });
    });
  }

 protected:
  QPalette::ColorRole backRole() const override { return QPalette::Base; }
  bool fillsBackground() const override { return false; }

  // Entries, then index, then text: changing the index also changes the edit part, so the model's
  // own text has to be put in last to win.
  void syncKind() override {
    if (shownItems_ != model_.items()) {
      combo_->clear();
      combo_->addItems(ToQStringList(model_.items()));
      shownItems_ = model_.items();
    }
    // Filling an empty combo makes Qt select its first entry. With the model at -1 the index is
    // then 0, and this line takes it back to -1.
    if (combo_->currentIndex() != model_.listIndex()) combo_->setCurrentIndex(model_.listIndex());
    if (combo_->isEditable()) {
      const QString text = ToQString(model_.text());
      // Setting an equal text would still move the cursor, which would disturb someone typing in
      // the middle of the field.
      if (combo_->currentText() != text) {
        combo_->setEditText(text);
        // Shown from its start, as the designer's combo shows a text set by code.
        if (!combo_->lineEdit()->hasFocus()) combo_->lineEdit()->setCursorPosition(0);
      }
      // The edit part was made before the combo got its font; a text set by code is shown whole.
      QStyleOptionComboBox option;
      // Describes the combo to its style, which alone knows how much room the arrow takes. A field
      // 100 pixels wide leaves 96 for the text once the margins are taken off.
      option.initFrom(combo_);
      option.editable = true;
      const QRect field =
          combo_->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo_);
      const QFont font = FittingFont(combo_->font(), text, field.width() - kLineEditMarginsPx);
      if (combo_->lineEdit()->font() != font) combo_->lineEdit()->setFont(font);
    }
  }

 private:
  ui::ComboBox& model_;
  QComboBox* combo_;
  std::vector<std::string> shownItems_;
};

class ListBoxBinding : public ControlBinding {
 public:
  ListBoxBinding(ui::ListBox& list, FormView& view)
      : ControlBinding(list, new QListWidget(&view), view),
        model_(list),
        list_(static_cast<QListWidget*>(widget())) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    // Follows both mouse and keyboard. It is also raised by setCurrentRow() in syncKind(), then
    // with the row the model already holds. Row -1, meaning no current row, fails the range check
    // and leaves the model alone.
    QObject::connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
      fromWidget([this, row] {
        if (row >= 0 && row < model_.listCount()) model_.setListIndex(row);
      });
    });
    QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
      // The row number is read before entering fromWidget(), so the work there needs no pointer to
      // an item that a rebuild could delete.
      const int row = list_->row(item);
      fromWidget([this, row] {
        // The index is set before the double click is passed on, so its handler finds the clicked
        // row selected.
        if (row >= 0 && row < model_.listCount()) model_.setListIndex(row);
        model_.dblClick();
      });
    });
  }

 protected:
  QPalette::ColorRole backRole() const override { return QPalette::Base; }
  bool fillsBackground() const override { return false; }

  // The list is refilled only when the entries differ, because clear() also drops the current row
  // and the scroll position.
  void syncKind() override {
    if (shownItems_ != model_.items()) {
      list_->clear();
      list_->addItems(ToQStringList(model_.items()));
      shownItems_ = model_.items();
    }
    if (list_->currentRow() != model_.listIndex()) {
      if (model_.listIndex() < 0) {
        // The current row and the selection are separate in Qt; both are cleared so that no row
        // stays highlighted when the model has none.
        list_->setCurrentRow(-1);
        list_->clearSelection();
      } else {
        list_->setCurrentRow(model_.listIndex());
      }
    }
  }

 private:
  ui::ListBox& model_;
  QListWidget* list_;
  std::vector<std::string> shownItems_;
};

// The tabs over a framed page; the controls of the page are laid over it by the form.
class TabStripWidget : public QWidget {
 public:
  explicit TabStripWidget(QWidget* parent)
      : QWidget(parent), tabs_(new QTabBar(this)), page_(new QFrame(this)) {
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    page_->setFrameShape(QFrame::StyledPanel);
    // The page is created after the tab bar and would lie above it; lowered, it lets the tabs
    // cover the line where the two overlap.
    page_->lower();
  }
  QTabBar* tabs() const { return tabs_; }

 protected:
  // The page starts one pixel up, under the tabs' lower edge. With tabs 24 high in a widget of 300
  // by 200, the page starts at 23 and is 177 high, ending exactly at 200. The min and max keep
  // both heights within a widget lower than its tabs.
  void resizeEvent(QResizeEvent* event) override {
    const int tabHeight = std::min(tabs_->sizeHint().height(), event->size().height());
    tabs_->setGeometry(0, 0, event->size().width(), tabHeight);
    page_->setGeometry(0, tabHeight - 1, event->size().width(),
                       std::max(0, event->size().height() - tabHeight + 1));
  }

 private:
  QTabBar* tabs_;
  QFrame* page_;
};

class TabStripBinding : public ControlBinding {
 public:
  TabStripBinding(ui::TabStrip& strip, FormView& view)
      : ControlBinding(strip, new TabStripWidget(&view), view),
        model_(strip),
        tabs_(static_cast<TabStripWidget*>(widget())->tabs()) {
    // A click selects, also the tab already shown (the form lays out its panels there).
    QObject::connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) { select(index); });
    // Catches changes made without a click, such as by keyboard. A tab the model already has
    // selected is dropped, which covers the changes syncKind() makes itself.
    QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
      if (index != model_.selectedIndex()) select(index);
    });
  }

 protected:
  // Compares with the texts in the tab bar itself, so no separate copy is kept. Any difference in
  // count or caption rebuilds the whole row of tabs.
  void syncKind() override {
    const int count = static_cast<int>(model_.tabs().size());
    bool same = tabs_->count() == count;
    for (int i = 0; same && i < count; ++i)
      same = tabs_->tabText(i) == ToQString(model_.tabs()[static_cast<std::size_t>(i)]);
    if (!same) {
      while (tabs_->count() > 0) tabs_->removeTab(0);
      for (const auto& t : model_.tabs()) tabs_->addTab(ToQString(t));
    }
    // The model's index may lie beyond the tabs, for instance when there are none; the bar is then
    // left as it is.
    if (model_.selectedIndex() < tabs_->count() && tabs_->currentIndex() != model_.selectedIndex()) {
      tabs_->setCurrentIndex(model_.selectedIndex());
    }
  }

 private:
  // A click beside the tabs arrives as -1 and is dropped by the range check.
  void select(int index) {
    fromWidget([this, index] {
      if (index >= 0 && index < static_cast<int>(model_.tabs().size())) model_.select(index);
    });
  }

  ui::TabStrip& model_;
  QTabBar* tabs_;
};

// A list view in report form: columns with their widths, one row selected at a time.
class ListViewBinding : public ControlBinding {
 public:
  // Two signals lead to select(): a click, which counts even on the row already selected, and a
  // move of the current item by keyboard. The first passes each click on, the second only a row
  // that differs from the model's.
  ListViewBinding(ui::ListView& view, FormView& form)
      : ControlBinding(view, new QTreeWidget(&form), form),
        model_(view),
        tree_(static_cast<QTreeWidget*>(widget())) {
    tree_->setRootIsDecorated(false);
    tree_->setItemsExpandable(false);
    tree_->setUniformRowHeights(true);
    tree_->setAllColumnsShowFocus(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionsMovable(false);
    QObject::connect(tree_, &QTreeWidget::itemClicked, this,
                     [this](QTreeWidgetItem* item, int) { select(tree_->indexOfTopLevelItem(item)); });
    // The keyboard moves the selection; a mouse press is answered by the click that follows.
    QObject::connect(tree_, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
                       if (item == nullptr || QApplication::mouseButtons() != Qt::NoButton) return;
                       const int row = tree_->indexOfTopLevelItem(item);
                       if (row != model_.selectedIndex()) select(row);
                     });
  }

 protected:
  QPalette::ColorRole backRole() const override { return QPalette::Base; }
  bool fillsBackground() const override { return false; }

  // Columns, rows and selection are checked in this order, each on its own, so a new selection
  // alone rebuilds nothing.
  void syncKind() override {
    if (!sameColumns()) {
      QStringList headers;
      for (const auto& c : model_.columns()) headers << ToQString(c.caption);
      tree_->setColumnCount(static_cast<int>(headers.size()));
      tree_->setHeaderLabels(headers);
      for (int i = 0; i < static_cast<int>(model_.columns().size()); ++i) {
        // A negative width counts as 0. A column of 8 pixels is hidden, one of exactly 12 is
        // shown; a hidden column keeps its place, so the row texts still fall under the right
        // headers.
        const int width = std::max(0, Px(model_.columns()[static_cast<std::size_t>(i)].width));
        tree_->setColumnWidth(i, width);
        // A column made too narrow for anything but its data is not seen, not seen cut.
        tree_->header()->setSectionHidden(i, width < kNarrowestShownColumnPx);
      }
      shownColumns_.clear();
      // The model's widths are stored unconverted, as sameColumns() compares them with the model
      // and not with pixels.
      for (const auto& c : model_.columns()) shownColumns_.emplace_back(c.caption, c.width);
    }
    if (shownRows_ != model_.rows()) {
      tree_->clear();
      QList<QTreeWidgetItem*> items;
      items.reserve(static_cast<qsizetype>(model_.rows().size()));
      // The items are made without a parent; addTopLevelItems() gives them to the tree, which
      // deletes them at the next clear(). Adding them in one call spares the view an update for
      // each row.
      for (const auto& row : model_.rows()) items << new QTreeWidgetItem(ToQStringList(row));
      tree_->addTopLevelItems(items);
      shownRows_ = model_.rows();
    }
    const int selected = model_.selectedIndex();
    // topLevelItem() gives null for an index past the last row, so that case is treated like no
    // selection.
    QTreeWidgetItem* item = selected >= 0 ? tree_->topLevelItem(selected) : nullptr;
    // An item can be current without being selected, so both are tested; otherwise a row could
    // hold the focus and not be highlighted.
    if (tree_->currentItem() != item || (item != nullptr && !item->isSelected())) {
      if (item != nullptr) {
        tree_->setCurrentItem(item);
      } else {
        tree_->setCurrentItem(nullptr);
        tree_->clearSelection();
      }
    }
  }

 private:
  // Compares only caption and width, the two things the header is built from.
  bool sameColumns() const {
    const auto& columns = model_.columns();
    if (columns.size() != shownColumns_.size()) return false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].caption != shownColumns_[i].first || columns[i].width != shownColumns_[i].second)
        return false;
    }
    return true;
  }

  // Gives the model only rows it has; -1, which the tree returns for an item not at top level, is
  // dropped.
  void select(int row) {
    fromWidget([this, row] {
      if (row >= 0 && row < model_.rowCount()) model_.select(row);
    });
  }

  ui::ListView& model_;
  QTreeWidget* tree_;
  std::vector<std::pair<std::string, int>> shownColumns_;
  std::vector<std::vector<std::string>> shownRows_;
};

}  // namespace

// The caller owns the binding returned, while the widget is created as a child of the view. The
// binding keeps a reference to the control, so the control has to outlive it; the same holds for
// the three functions below.
std::unique_ptr<ControlBinding> BindComboBox(ui::ComboBox& c, FormView& view) {
  return std::make_unique<ComboBoxBinding>(c, view);
}

std::unique_ptr<ControlBinding> BindListBox(ui::ListBox& c, FormView& view) {
  return std::make_unique<ListBoxBinding>(c, view);
}

std::unique_ptr<ControlBinding> BindTabStrip(ui::TabStrip& c, FormView& view) {
  return std::make_unique<TabStripBinding>(c, view);
}

std::unique_ptr<ControlBinding> BindListView(ui::ListView& c, FormView& view) {
  return std::make_unique<ListViewBinding>(c, view);
}

}  // namespace vlrs::qt
