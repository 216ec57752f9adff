#include "morv/ui/filedialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include "morv/text.h"
#include "platform/core/qstring_conv.h"
#include "platform/os/uihook.h"

namespace {

using Pieces = CArray<CStringW, const CStringW&>;

CStringW ExtensionOfPattern(const CStringW& pattern) {
    const int semi = pattern.Find(u';');
    const CStringW head = semi >= 0 ? pattern.Left(semi) : pattern;
    const int dot = head.Find(u'.');
    return dot >= 0 ? head.Mid(dot) : CStringW(u".") + head;
}

// The extension of a name from its last "." (empty when there is none).
CStringW ExtensionOfName(const CStringW& name) {
    const int dot = name.ReverseFind(u'.');
    const int slash = std::max(name.ReverseFind(u'/'), name.ReverseFind(u'\\'));
    return dot > slash ? name.Mid(dot) : CStringW();
}

}  // namespace

void FitFileDialogColumns(QFileDialog* dialog) {
    auto* view = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
    auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
    if (!view || !model) return;
    // The toolkit sizes the columns after English samples ("128.88 GB",
    // "10/29/81 02:02PM"); sizes, types and dates in Japanese are wider. The
    // name column takes the room left, at least what its names need; where
    // even that does not fit, the dialog grows as far as the screen allows.
    const auto fit = [dialog, view] {
        QHeaderView* header = view->header();
        int others = 0;
        for (int column = 1; column < header->count(); ++column) {
            if (header->isSectionHidden(column)) continue;
            // As wide as its contents and its heading; never narrower than it was.
            const int before = header->sectionSize(column);
            view->resizeColumnToContents(column);
            if (header->sectionSize(column) < before) header->resizeSection(column, before);
            others += header->sectionSize(column);
        }
        view->resizeColumnToContents(0);
        const int names = header->sectionSize(0);
        const int room = view->viewport()->width() - others;
        if (names <= room) {
            header->resizeSection(0, room);
        } else if (dialog->isVisible()) {
            const QScreen* screen = dialog->screen();
            const int most = screen ? screen->availableGeometry().width() : dialog->width();
            const int wider = std::min(dialog->width() + names - room, std::max(most, dialog->width()));
            dialog->resize(wider, dialog->height());
        }
    };
    // File details arrive in bursts; one fit after each burst.
    auto* later = new QTimer(view);
    later->setSingleShot(true);
    later->setInterval(0);
    QObject::connect(later, &QTimer::timeout, view, fit);
    const auto start = [later] { later->start(); };
    QObject::connect(model, &QFileSystemModel::directoryLoaded, later, start);
    QObject::connect(model, &QAbstractItemModel::dataChanged, later, start);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, later, start);
}

std::vector<CStringW> CMorvFileDialog::ExtensionsOfFilter(const char16_t* filter) {
    Pieces pieces;
    DivideString(pieces, CStringW(filter ? filter : u""), u"|", false);
    std::vector<CStringW> exts;
    for (INT_PTR i = 1; i < pieces.GetSize(); i += 2) exts.push_back(ExtensionOfPattern(pieces[i]));
    return exts;
}

CStringW CMorvFileDialog::RenameForType(const CStringW& name, const CStringW& newExt,
                                        const std::vector<CStringW>& exts) {
    // An empty box stays empty rather than naming a file ".ext".
    if (name.IsEmpty()) return name;
    const int dot = name.ReverseFind(u'.');
    if (dot < 0) return name + newExt;
    const CStringW ext = name.Mid(dot);
    for (const CStringW& known : exts)
        if (ext.CompareNoCase(known) == 0) return name.Left(dot) + newExt;
    return name;
}

bool CMorvFileDialog::TypeWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Show:
        if (auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            dialog->m_strNameBeforeChange = FromQString(box->text());
            dialog->m_bNameNoted = true;
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

CMorvFileDialog::CMorvFileDialog(BOOL openFileDialog, const char16_t* defExt, const char16_t* fileName, DWORD flags,
                                 const char16_t* filter, QWidget* parent)
    : QFileDialog(parent), m_strFileName(fileName ? fileName : u""), m_dwFlags(flags) {
    m_typeWatch.dialog = this;
    setOption(QFileDialog::DontUseNativeDialog, true);
    FitFileDialogColumns(this);
    setAcceptMode(openFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (openFileDialog)
        setFileMode(flags & OFN_ALLOWMULTISELECT ? QFileDialog::ExistingFiles
                    : flags & OFN_FILEMUSTEXIST  ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    else
        setOption(QFileDialog::DontConfirmOverwrite, !(flags & OFN_OVERWRITEPROMPT));
    setOption(QFileDialog::ReadOnly, false);
    SetDefExt(CStringW(defExt ? defExt : u""));

    Pieces pieces;
    DivideString(pieces, CStringW(filter ? filter : u""), u"|", false);
    for (INT_PTR i = 0; i + 1 < pieces.GetSize(); i += 2) {
        QString desc = ToQString(pieces[i]);
        QString patterns = ToQString(pieces[i + 1]);
        patterns.replace(u';', u' ');
        // The list shows the description; the patterns in brackets do the filtering.
        if (!desc.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            desc += QStringLiteral(" (") + patterns + QLatin1Char(')');
        m_qtFilters << desc;
    }
    m_arrExt = ExtensionsOfFilter(filter);
    if (!m_qtFilters.isEmpty()) {
        setNameFilters(m_qtFilters);
        m_nFilterIndex = 1;
    }
    // The toolkit's own handler of a type change rewrites any extension of
    // the typed name; note the name before it runs, so that the rule below
    // decides from what the user had typed.
    if (auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        const bool moved = QObject::disconnect(types, SIGNAL(activated(int)), this, SLOT(_q_useNameFilter(int)));
        connect(types, &QComboBox::activated, this, [this] {
            auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            m_strNameBeforeChange = box ? FromQString(box->text()) : CStringW();
            m_bNameNoted = box != nullptr;
        });
        if (moved) {
            QObject::connect(types, SIGNAL(activated(int)), this, SLOT(_q_useNameFilter(int)));
        } else {
            // Where the handler cannot be put behind ours, note the name
            // whenever the user starts to choose a type.
            types->installEventFilter(&m_typeWatch);
            types->view()->installEventFilter(&m_typeWatch);
        }
    }
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& f) {
        const int pos = FilterPosition(f);
        if (pos >= 0) m_nFilterIndex = static_cast<DWORD>(pos + 1);
        OnTypeChange();
    });
}

int CMorvFileDialog::FilterPosition(const QString& nameFilter) const {
    return static_cast<int>(m_qtFilters.indexOf(nameFilter));
}

void CMorvFileDialog::SetDefExt(const CStringW& ext) {
    m_strDefExt = ext;
    // A wildcard extension adds nothing to a typed name.
    setDefaultSuffix(ext == u".*" || ext == u"*" ? QString() : ToQString(ext));
}

void CMorvFileDialog::PrepareModal() {
    const CStringW ext = ExtensionOfName(m_strFileName);
    if (!ext.IsEmpty()) {
        for (size_t i = 0; i < m_arrExt.size(); ++i) {
            if (ext.CompareNoCase(m_arrExt[i]) == 0) {
                m_nFilterIndex = static_cast<DWORD>(i + 1);
                SetDefExt(m_arrExt[i]);
            }
        }
    }
    if (m_nFilterIndex >= 1 && m_nFilterIndex <= static_cast<DWORD>(m_qtFilters.size()))
        selectNameFilter(m_qtFilters[static_cast<qsizetype>(m_nFilterIndex - 1)]);
    if (!m_strFileName.IsEmpty()) {
        const QFileInfo info(ToQString(m_strFileName));
        if (m_strFileName.FindOneOf(u"/\\") >= 0) setDirectory(info.absolutePath());
        selectFile(info.fileName());
    }
    OnInitDone();
}

INT_PTR CMorvFileDialog::DoModal() {
    PrepareModal();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CMorvFileDialog::OnInitDone() {
    if (!m_strCaption.IsEmpty()) setWindowTitle(ToQString(m_strCaption));
}

void CMorvFileDialog::OnTypeChange() {
    if (m_nFilterIndex < 1 || m_nFilterIndex > m_arrExt.size()) return;
    const CStringW ext = m_arrExt[m_nFilterIndex - 1];
    SetDefExt(ext);
    if (ext == u".*") {
        // The name is left as the user had it.
        if (m_bNameNoted)
            if (auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) box->setText(ToQString(m_strNameBeforeChange));
        m_bNameNoted = false;
        return;
    }
    auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!box) return;
    const CStringW name = (m_bNameNoted ? m_strNameBeforeChange : FromQString(box->text())).Left(259);
    m_bNameNoted = false;
    const CStringW renamed = RenameForType(name, ext, m_arrExt);
    if (FromQString(box->text()) != renamed) box->setText(ToQString(renamed));
}

CStringW CMorvFileDialog::GetPathName() const {
    const QStringList files = selectedFiles();
    return files.isEmpty() ? CStringW() : FromQString(files.front());
}

CStringW CMorvFileDialog::GetFileName() const { return FromQString(QFileInfo(ToQString(GetPathName())).fileName()); }

CStringW CMorvFileDialog::GetFileExt() const {
    const CStringW ext = ExtensionOfName(GetFileName());
    return ext.IsEmpty() ? ext : ext.Mid(1);
}

CStringW CMorvFileDialog::GetFileTitle() const {
    const CStringW name = GetFileName();
    const int dot = name.ReverseFind(u'.');
    return dot >= 0 ? name.Left(dot) : name;
}
