#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "app/binding_factory.h"
#include "app/form_view.h"
#include "app/qt_text.h"
#include "app/qt_ui.h"
#include "ui/controls.h"

namespace vlrs::qt {

namespace {

// Shows a page as rich text: no scripts run, nothing more is fetched (no images, no style sheets,
// no local files), and a link leaves for the user's own browser instead of being followed here.
class PageView : public QTextBrowser {
 public:
  explicit PageView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
  }

 protected:
  QVariant loadResource(int /*type*/, const QUrl& /*name*/) override { return {}; }
};

class WebBrowserBinding : public ControlBinding {
 public:
  WebBrowserBinding(ui::WebBrowser& browser, FormView& view)
      : ControlBinding(browser, new PageView(&view), view),
        model_(browser),
        page_(static_cast<PageView*>(widget())) {
    QObject::connect(page_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
      const QString scheme = url.scheme().toLower();
      if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        this->view().qtUi().shellOpen(ToStd(url.toString()));
      }
    });
  }

 protected:
  QPalette::ColorRole backRole() const override { return QPalette::Base; }
  bool fillsBackground() const override { return false; }

  void syncKind() override {
    if (model_.address() == shownAddress_) return;
    shownAddress_ = model_.address();
    // Fetched from the event loop, not inside the handler that navigated: the fetch lets events run.
    QTimer::singleShot(0, this, [this] { fetch(); });
  }

 private:
  void fetch() {
    if (!attached()) return;
    const std::string address = shownAddress_;
    if (address.empty()) {
      page_->clear();
      return;
    }
    QPointer<WebBrowserBinding> self(this);
    const std::string html = view().qtUi().fetchPage(address);
    // The form may have closed, or navigated elsewhere, while the page came.
    if (!self || !attached() || address != shownAddress_) return;
    page_->setHtml(ToQString(html));
  }

  ui::WebBrowser& model_;
  PageView* page_;
  std::string shownAddress_;
};

}  // namespace

std::unique_ptr<ControlBinding> BindWebBrowser(ui::WebBrowser& c, FormView& view) {
  return std::make_unique<WebBrowserBinding>(c, view);
}

}  // namespace vlrs::qt
