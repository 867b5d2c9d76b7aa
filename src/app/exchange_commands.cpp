/*
 * Runs the menu's two exchange commands: a collection out to HTML or Markdown, and a Markdown
 * folder or CherryTree file in as a new collection. Each command first asks its questions and ends
 * quietly when a file, folder or name is not given. It then hands the work to an exchange
 * function, with a callback that moves the progress bar and passes a cancel back. The node count,
 * error and notes that come back are joined into one closing message. Export saves pending edits
 * before it reads the tree, and import lists and opens the new collection only when no error is
 * set.
 */
#include "app/exchange_commands.h"

#include "exchange/cherry_import.h"
#include "exchange/export_source.h"
#include "exchange/html_export.h"
#include "exchange/markdown_export.h"
#include "exchange/markdown_import.h"
#include "model/collection_list_model.h"
#include "formats/settings_file.h"
#include "model/collection_model.h"
#include "model/document/collection_document.h"
#include "model/file_error_text.h"
#include "platform/dialogs.h"
#include "store/collection_commands.h"
#include "store/document_reports.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace {

constexpr int kNotesShown = 20;

// Takes the error by value because the detail may be filled in below before the text is chosen.
QString errorText(ExchangeError e)
{
    // The file error's own text stands in only when no detail was given, so a more exact detail is
    // kept.
    if (e.fileError && e.detail.isEmpty())
        e.detail = fileErrorText(e.fileError);
    switch (e.kind) {
    case ExchangeError::Kind::None: return {};
    case ExchangeError::Kind::OutputNotEmpty: return tx(Txt::exchange_not_empty).arg(e.path);
    case ExchangeError::Kind::NewFolderExists: return tx(Txt::exchange_exists).arg(e.path);
    case ExchangeError::Kind::NotCollection: return tx(Txt::not_collection);
    // Both values go in with one arg() call, so a "%2" inside the path is not taken for a place to
    // fill.
    case ExchangeError::Kind::SourceUnreadable: return tx(Txt::exchange_unreadable).arg(e.path, e.detail);
    case ExchangeError::Kind::CannotWrite: return tx(Txt::exchange_cannot_write).arg(e.path, e.detail);
    case ExchangeError::Kind::PasswordProtected: return tx(Txt::exchange_protected).arg(e.path);
    case ExchangeError::Kind::NotCherryTree: return tx(Txt::exchange_not_cherrytree).arg(e.path, e.detail);
    case ExchangeError::Kind::Cancelled: return tx(Txt::exchange_stopped);
    }
    return {};
}

QString noteText(const ExchangeNote &n)
{
    using K = ExchangeNote::Kind;
    QString what;
    switch (n.kind) {
    case K::DataMissing: what = tx(Txt::note_data_missing).arg(n.detail); break;
    case K::DataDamaged: what = tx(Txt::note_data_damaged).arg(n.detail); break;
    case K::DataUnreadable: what = tx(Txt::note_data_unreadable).arg(n.detail, fileErrorText(n.fileError)); break;
    case K::PictureUnreadable: what = tx(Txt::note_picture).arg(n.detail); break;
    case K::CaptionChanged: what = tx(Txt::note_caption).arg(n.detail); break;
    case K::TableAsText: what = tx(Txt::note_table); break;
    case K::CodeBoxAsText: what = tx(Txt::note_codebox); break;
    case K::LinkAsText: what = tx(Txt::note_link).arg(n.detail); break;
    case K::AnchorDropped: what = tx(Txt::note_anchor).arg(n.detail); break;
    case K::FileDropped: what = tx(Txt::note_file).arg(n.detail); break;
    case K::FileSkipped: what = tx(Txt::note_skipped).arg(n.detail); break;
    case K::TooDeep: what = tx(Txt::note_too_deep); break;
    case K::DeepNodesDropped: what = tx(Txt::note_deep_nodes_dropped).arg(n.detail); break;
    case K::NotUtf8: what = tx(Txt::note_not_utf8); break;
    }
    // A note that belongs to a place is led by it, as in "Trip: ..."; one without a place stands
    // alone.
    return n.where.isEmpty() ? what : n.where + QStringLiteral(": ") + what;
}

// The closing word: done, or why not, and what was not carried over.
QString report(const QString &done, const ExchangeError &error, const ExchangeNotes &notes)
{
    // An error replaces the closing word but not the notes, which are added below in either case.
    QString text = error.isSet() ? errorText(error) : done;
    if (!notes.isEmpty()) {
        text += QStringLiteral("\n\n") + tx(Txt::exchange_notes);
        // With 23 notes, the first 20 are listed and the line after them counts the remaining 3.
        for (qsizetype i = 0; i < notes.size() && i < kNotesShown; ++i)
            text += QStringLiteral("\n") + noteText(notes[i]);
        if (notes.size() > kNotesShown)
            text += QStringLiteral("\n") + tx(Txt::exchange_more).arg(notes.size() - kNotesShown);
    }
    return text;
}

// A progress bar that shows itself only when the work takes a while, and stops it when asked.
class Progress {
public:
    Progress(QWidget *window, const QString &title)
        : m_dialog(tx(Txt::exchange_progress), tx(Txt::exchange_cancel), 0, 100, window)
    {
        // Window-modal, so the main window takes no input while the work runs. Closing and
        // resetting by itself are off: the dialog stays when the value reaches its maximum, and
        // goes when this object does.
        m_dialog.setWindowTitle(title);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(400);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
    }
    // The returned function holds a pointer to this object and must not be called after it is
    // gone. It answers false once the user has cancelled.
    ExchangeProgress callback()
    {
        return [this](qint64 done, qint64 total) {
            // The counts are 64-bit and the bar's are int, so both are cut at INT_MAX rather than
            // wrapping to a negative number.
            m_dialog.setMaximum(int(qMin<qint64>(total, INT_MAX)));
            // For a modal dialog setValue() also processes events; that is how a click on the
            // cancel button gets through while the work holds this thread.
            m_dialog.setValue(int(qMin<qint64>(done, INT_MAX)));
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
};

// The line of node in the tree file the model writes: its place in a depth-first walk.
int lineOf(const CollectionModel &model, const TreeNode *node)
{
    // Sections and children are pushed last to first, so the first is popped first. With section A
    // holding a1 and a2, followed by section B, the lines are A 0, a1 1, a2 2 and B 3. The count
    // grows only after the comparison, so numbering starts at 0; a node not in the model gives -1.
    int line = 0;
    std::vector<const TreeNode *> stack;
    for (int i = model.sectionCount() - 1; i >= 0; --i)
        stack.push_back(model.section(i));
    while (!stack.empty()) {
        const TreeNode *n = stack.back();
        stack.pop_back();
        if (n == node)
            return line;
        ++line;
        for (int i = n->childCount() - 1; i >= 0; --i)
            stack.push_back(n->child(i));
    }
    return -1;
}

} // namespace

ExchangeCommands::ExchangeCommands(Workspace &workspace, CollectionCommands &collections, CollectionListModel &list,
                                   DocumentReports &reports, const SettingsFile &settings, Dialogs &dialogs,
                                   QWidget *window)
    : m_workspace(workspace),
      m_collections(collections),
      m_list(list),
      m_reports(reports),
      m_settings(settings),
      m_dialogs(dialogs),
      m_window(window)
{
}

void ExchangeCommands::exportCommand()
{
    Dialogs &dialogs = m_dialogs;
    const QString folder = m_workspace.document().folder();
    if (folder.isEmpty()) {
        dialogs.message(tx(Txt::create_or_open_collection));
        return;
    }
    // What the user sees is what goes out: pending edits are saved first.
    if (!m_collections.saveBeforeLeaving())
        return;
    // The lines come from the bytes the model would write, not from the file on disk, so that the
    // numbers lineOf() counts in the same model point into them.
    const CollectionModel &model = m_workspace.model();
    ExportSource source;
    source.folder = folder;
    source.title = QFileInfo(folder).fileName();
    source.lines = TreeFile::read(model.treeFileBytes()).lines;
    // The root is set only when a node is selected and the user agrees to export just its branch.
    if (const TreeNode *node = m_workspace.selectedNode()) {
        if (dialogs.confirm(tx(Txt::export_subtree_question).arg(model.data(model.indexFromNode(node), Qt::EditRole).toString())))
            source.root = lineOf(model, node);
    }
    QString out = dialogs.saveFile(tx(Txt::export_title), tx(Txt::export_filter),
                                   QFileInfo(folder).absolutePath(), QStringLiteral("html"));
    if (out.isEmpty())
        return;
    // The name chosen is the folder made; its extension the form.
    const QFileInfo chosen(out);
    // "Notes.md" gives Markdown in the folder "Notes", and "Notes.v2.html" gives HTML in
    // "Notes.v2". Any other ending, or none, stays part of the folder's name and means HTML.
    const bool markdown = chosen.suffix().compare(QLatin1String("md"), Qt::CaseInsensitive) == 0;
    if (markdown || chosen.suffix().compare(QLatin1String("html"), Qt::CaseInsensitive) == 0)
        out = chosen.dir().filePath(chosen.completeBaseName());
    ExportResult result;
    {
        // The inner block ends the progress dialog before the closing message is shown.
        Progress progress(m_window, tx(Txt::export_title));
        result = markdown ? exportMarkdown(source, out, progress.callback()) : exportHtml(source, out, progress.callback());
    }
    // The path is filled in last, so that a percent sign in it is not taken for a place by a later
    // arg().
    dialogs.message(report(tx(Txt::export_done).arg(result.nodes).arg(QDir::toNativeSeparators(out)), result.error,
                           result.notes));
}

void ExchangeCommands::importCommand()
{
    Dialogs &dialogs = m_dialogs;
    const QString dataFolder = m_settings.path_data;
    const QString file = dialogs.openFile(tx(Txt::import_title), tx(Txt::import_filter), dataFolder, QString());
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    const QString suffix = info.suffix().toLower();
    const bool markdown = suffix == QLatin1String("md") || suffix == QLatin1String("markdown") || suffix == QLatin1String("txt");
    // For Markdown the file chosen only points to its folder: picking "trip/day1.md" imports
    // "trip" and proposes that name. A CherryTree file is itself the source.
    const QString source = markdown ? info.absolutePath() : info.absoluteFilePath();
    const QString parent = dialogs.folder(tx(Txt::import_folder_title), dataFolder);
    if (parent.isEmpty())
        return;
    const auto name = dialogs.inputQuery(tx(Txt::import_title), tx(Txt::import_name_prompt),
                                         QFileInfo(source).completeBaseName());
    // A name of blanks counts as none, and blanks around a name are cut before it becomes the
    // folder's name.
    if (!name || name->trimmed().isEmpty())
        return;
    const QString target = QDir(parent).filePath(name->trimmed());
    ImportResult result;
    {
        Progress progress(m_window, tx(Txt::import_title));
        result = markdown ? importMarkdownFolder(source, target, progress.callback())
                          : importCherryTree(source, target, progress.callback());
    }
    dialogs.message(report(tx(Txt::import_done).arg(result.nodes).arg(QDir::toNativeSeparators(target)), result.error,
                           result.notes));
    // After an error or a cancel the target is neither listed nor opened; the message above has
    // already said why.
    if (result.error.isSet())
        return;
    // This is the same list model the main window gives its list panel. An entry that cannot be
    // written is reported, yet the imported collection is still opened.
    m_list.load();
    if (m_list.add({QString(), QFileInfo(target).fileName(), target}) == CollectionListModel::Edit::NotWritten)
        m_reports.showFileError(m_list.errorCode(), m_list.path());
    m_collections.openCollection(target);
}
