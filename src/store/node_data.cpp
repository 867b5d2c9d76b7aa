/*
 * Carries the data of tree nodes between their data files, the viewers in the right pane and files
 * the user exports. Selecting a node runs ShowNodeData, which saves and hides the node left, then
 * calls the loader for the new node's kind; a loader reuses the viewer attached in NodeViewers or
 * creates one and fills it from disk. Edits set the shared data_changed flag and a mark on the
 * viewer, and SaveNodeData writes the viewer's whole content back and recomputes the flag. The
 * current_ viewer pointers are set by the loaders and creators, so they are read right after a
 * load.
 */
#include "store/node_data.h"

#include "app/tform1.h"
#include "controls/anchors.h"
#include "controls/butg.h"
#include "controls/cpanelbut.h"
#include "controls/font_convert.h"
#include "controls/show_file_error.h"
#include "formats/picture_records.h"
#include "formats/plain_text_file.h"
#include "formats/text_font_description.h"
#include "model/collection_folder.h"
#include "model/collection_model.h"
#include "model/read_problem_text.h"
#include "model/rtf_text_document.h"
#include "model/settings_store.h"
#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "store/collection_store.h"
#include "store/collection_tree.h"
#include "store/damaged_file.h"
#include "store/node_viewers.h"
#include "store/store_state.h"
#include "store/tscrool.h"
#include "texts/texts.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeView>

namespace {

CollectionState &state() { return collection_state(); }

// Callers must expect an empty path: readDataFile reports it as missing data, and SaveNodeData
// answers it with a new file name.
QString dataFilePath(const TreeNode *node)
{
    return CollectionFolder::dataFilePath(state().current_collection_path, node->data()->data_ref);
}

// Viewers fill the data area of the right pane and follow it when the window is resized.
void placeInDataArea(QWidget *viewer)
{
    // The parent comes first because the geometry is relative to it. A widget given a parent stays
    // hidden until shown, so ShowNodeData decides about visibility after loading. In a pane 410
    // wide the viewer is 400 wide, from x = 1.
    viewer->setParent(right_pane);
    viewer->setGeometry(1, 1, right_pane->width() - 10, right_pane->height() - 10);
    SetAnchors(viewer, AnchorAll);
}

QStringList plainLines(const QPlainTextEdit *viewer)
{
    // An empty text gives no lines, where split would give one empty line. A final line break is
    // kept: "a\n" becomes "a" and "", which join to the same text again.
    const QString text = viewer->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

void applyFont(QWidget *viewer, const FontSpec &spec)
{
    // A QFont has no colour, so the colour of the spec goes into the palette. SaveNodeData
    // rebuilds the spec from both places, so a change here needs its counterpart there.
    viewer->setFont(ToQFont(spec));
    QPalette pal = viewer->palette();
    pal.setColor(QPalette::Text, FontColor(spec));
    viewer->setPalette(pal);
}

// SET_DATA waits for a kind to be chosen in the box (onDataKindChanged enables it then).
void setKindControlsEnabled(bool enabled)
{
    const bool chosen = data_kind_box->currentIndex() >= 0;
    main_window->set_data->setEnabled(enabled && chosen);
    main_window->set_data->ShowDisabled(!(enabled && chosen));
    data_kind_box->setEnabled(enabled);
}

// Reads a node's data file; a missing one is reported with the data-missing message.
bool readDataFile(const TreeNode *node, QByteArray *bytes)
{
    // The user has been told the reason whenever this returns false, so callers just give up. The
    // message builds its path from the stored name because the resolved path may be empty.
    const QString path = dataFilePath(node);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        dialogs().message(tx(Txt::no_data_on_disk) + QLatin1Char('-')
                          + QDir(state().current_collection_path).filePath(QStringLiteral("Res/") + node->data()->fileName()));
        return false;
    }
    if (const int code = ReadFileWhole(path, bytes)) {
        ShowFileError(code, path);
        return false;
    }
    return true;
}

QString damageText(const ReadProblem &problem) { return tx(Txt::data_damaged) + ReadProblemText(problem); }

void reportDamage(const ReadProblem &problem) { dialogs().message(damageText(problem)); }

QList<PictureRecord> paneRecords(const TScrool *pane)
{
    QList<PictureRecord> records;
    for (int i = 0; i < pane->count(); ++i) {
        PictureRecord r;
        // A picture with a source copy is stored as that copy plus the size it is shown at, so no
        // detail is lost by shrinking it: an 800x600 source shown at 400x300 is written as 800x600
        // with display size 400x300. Without a copy the shown picture is stored and no display
        // size is set.
        if (const auto source = pane->sourceCopy(i)) {
            r.picture = *source;
            r.displaySize = pane->displayedImage(i).size();
        } else {
            r.picture = pane->displayedImage(i);
        }
        r.text = pane->imageText(i);
        r.textFont = pane->textFont(i);
        records << r;
    }
    return records;
}

QByteArray pngBytes(const QImage &image)
{
    // Encoded in memory first, so that a picture reaches the disk through WriteFileWhole like the
    // text kinds.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void setButtonEnabled(ButG *button, bool enabled)
{
    button->setEnabled(enabled);
    button->ShowDisabled(!enabled);
}

} // namespace

void MarkDataChanged(QWidget *viewer)
{
    // The flag tells that some node has unsaved data, the property tells which viewer. Both are
    // needed: saving one node must not forget the edits of another.
    state().data_changed = true;
    viewer->setProperty("pramo_unsaved", true);
}

QPlainTextEdit *CreatePlainViewer(TreeNode *node)
{
    auto *viewer = new QPlainTextEdit;
    placeInDataArea(viewer);
    viewer->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    viewer->setTabChangesFocus(false);
    NodeViewers::instance().attach(node, viewer);
    current_plain_viewer = viewer;
    // The viewer is also the context of the connection, so the lambda goes away with it and never
    // sees a dead pointer.
    QObject::connect(viewer, &QPlainTextEdit::textChanged, viewer, [viewer] { MarkDataChanged(viewer); });
    return viewer;
}

QTextEdit *CreateRichViewer(TreeNode *node)
{
    auto *viewer = new QTextEdit;
    placeInDataArea(viewer);
    viewer->setAcceptRichText(true);
    viewer->setLineWrapMode(QTextEdit::WidgetWidth);
    NodeViewers::instance().attach(node, viewer);
    current_rich_viewer = viewer;
    // The signal comes from the document, not from the viewer, and covers formatting as well as
    // typing. Code that fills the viewer quietly must therefore block the document's signals.
    QObject::connect(viewer->document(), &QTextDocument::contentsChanged, viewer, [viewer] { MarkDataChanged(viewer); });
    return viewer;
}

TScrool *CreateImagePane(TreeNode *node)
{
    auto *pane = new TScrool;
    placeInDataArea(pane);
    NodeViewers::instance().attach(node, pane);
    current_image_pane = pane;
    // Picture edits reach the file on the next save like text edits, so closing never drops them.
    const auto changed = [pane] { MarkDataChanged(pane); };
    // Adding a picture is not connected here; LoadPictureCommand marks that change itself.
    QObject::connect(pane, &TScrool::pictureResized, pane, changed);
    QObject::connect(pane, &TScrool::pictureMoved, pane, changed);
    QObject::connect(pane, &TScrool::pictureRemoved, pane, changed);
    QObject::connect(pane, &TScrool::textDrawn, pane, changed);
    return pane;
}

namespace {

// The text viewers load alike: an existing viewer is shown as it is; otherwise one is made and
// filled from the data file when the data was ever saved.
template <typename Viewer, typename Fill>
bool loadTextViewer(TreeNode *node, Viewer *&current, Viewer *(*create)(TreeNode *), Fill fill)
{
    if (auto *viewer = qobject_cast<Viewer *>(NodeViewers::instance().viewer(node))) {
        current = viewer;
        return true;
    }
    QByteArray bytes;
    // A node without a file name has never been saved: nothing is read, nothing is reported, and
    // the new empty viewer counts as loaded.
    const bool named = !node->data()->fileName().isEmpty();
    const bool read = named && readDataFile(node, &bytes);
    Viewer *viewer = create(node);
    if (named && !read)
        return false;
    if (named)
        fill(viewer, bytes);
    return true;
}

} // namespace

bool LoadPlainText(TreeNode *node)
{
    return loadTextViewer(node, current_plain_viewer, CreatePlainViewer, [node](QPlainTextEdit *viewer, const QByteArray &bytes) {
        // Without the blocker setPlainText would count as an edit, and leaving the node would
        // rewrite a file nobody changed.
        const QSignalBlocker quiet(viewer);
        const PlainTextFile file = ReadPlainTextFile(bytes);
        viewer->setPlainText(file.lines.join(QLatin1Char('\n')));
        if (file.font)
            applyFont(viewer, *file.font);
        else if (file.fontUnreadable)
            dialogs().message(tx(Txt::data_conversion_error));
        // Damage does not fail the load: what could be read stays in the viewer, and the file is
        // handed to KeepDamagedFile because a later save replaces its content.
        if (file.problem.isSet())
            KeepDamagedFile(dataFilePath(node), damageText(file.problem), Txt::data_file_kept);
    });
}

bool LoadRichText(TreeNode *node)
{
    return loadTextViewer(node, current_rich_viewer, CreateRichViewer, [](QTextEdit *viewer, const QByteArray &bytes) {
        // Blocks the document because contentsChanged is the signal that marks this kind as
        // edited.
        const QSignalBlocker quiet(viewer->document());
        const RtfReadStatus status = LoadRtfIntoDocument(bytes, viewer->document());
        if (status.damaged)
            reportDamage(status.problem);
    });
}

bool LoadImages(TreeNode *node)
{
    if (auto *pane = qobject_cast<TScrool *>(NodeViewers::instance().viewer(node))) {
        current_image_pane = pane;
        return true;
    }
    // Created before the file is looked at, so the node has an attached pane even when reading
    // fails.
    TScrool *pane = CreateImagePane(node);
    if (node->data()->fileName().isEmpty())
        return true;
    QByteArray bytes;
    if (!readDataFile(node, &bytes))
        return false;
    // The resizing and text drawing below replay stored state and must not mark the pane as
    // changed.
    const QSignalBlocker quiet(pane);
    const PictureRecords file = ReadPictureRecords(bytes);
    for (const PictureRecord &r : file.records) {
        // The first picture refused ends the loop, so the pane holds an unbroken run from the
        // start of the file, and the difference in counts further down is exactly what was left
        // out.
        if (!pane->AddPicture(r.picture))
            break;
        const int i = pane->count() - 1;
        // The source copy is taken while the picture still has its stored size; after the resize
        // the full detail would be gone. A size part that cannot be read leaves the picture at its
        // stored size, with a message.
        if (r.hasSizePart()) {
            pane->MakeSourceCopy(i);
            if (r.displaySize)
                pane->ResizePicture(i, r.displaySize->width(), r.displaySize->height(), true);
            else
                dialogs().message(tx(Txt::data_conversion_error));
        }
        // The text goes on last, over the picture at its final size. An unreadable font costs the
        // font but not the text, which is then drawn in Arial.
        if (!r.text.isEmpty()) {
            const std::optional<FontSpec> font = TextFontFromDescription(r.textFont);
            if (!font)
                dialogs().message(tx(Txt::data_conversion_error));
            pane->DrawImageText(font.value_or(FontSpec{QStringLiteral("Arial")}), i, r.text);
        }
    }
    // What is not in the pane is not in the file after the next save.
    QStringList lost;
    if (file.problem.isSet())
        lost << damageText(file.problem);
    // Nonzero when pictures were left out: with 130 records and 127 in the pane, left is 3.
    if (const qsizetype left = file.records.size() - pane->count())
        lost << tx(Txt::pictures_not_loaded).arg(QString::number(TScrool::kCapacity), QString::number(left));
    if (!lost.isEmpty())
        KeepDamagedFile(dataFilePath(node), lost.join(QLatin1Char('\n')), Txt::data_file_kept);
    return true;
}

void ApplyConfiguredFont(QWidget *viewer, DataKind kind)
{
    // Any kind other than plain text gets the font for formatted text. With no font configured the
    // viewer keeps the one it has.
    const auto &font = kind == DataKind::PlainText ? settings().yes_font_simple : settings().yes_font_format;
    if (font)
        applyFont(viewer, *font);
}

QWidget *ShownViewerOf(const TreeNode *node)
{
    QWidget *viewer = node ? NodeViewers::instance().viewer(node) : nullptr;
    // isHidden looks at the viewer's own state, so a viewer counts as shown even while its window
    // is not on screen. A viewer whose load failed was hidden by ShowNodeData and gives null here.
    return viewer && !viewer->isHidden() ? viewer : nullptr;
}

QWidget *ShownViewer()
{
    const CollectionTree *tree = collectionTree();
    return tree ? ShownViewerOf(tree->selectedNode()) : nullptr;
}

void SwitchKindButtons(const QWidget *shown)
{
    // With nothing shown both flags are false: the text buttons stay visible but disabled, and the
    // picture button is hidden.
    const bool pictures = qobject_cast<const TScrool *>(shown);
    const bool text = shown && !pictures;
    for (ButG *b : {main_window->copy_text, main_window->cut_text, main_window->paste_text,
                    main_window->undo_text, main_window->print})
        b->setVisible(!pictures);
    // The print button is left out because only its visibility is decided here.
    for (ButG *b : {main_window->copy_text, main_window->cut_text, main_window->paste_text, main_window->undo_text})
        setButtonEnabled(b, text);
    setButtonEnabled(main_window->font_text, shown);
    main_window->load_im->setVisible(pictures);
}

void ShowNodeData(TreeNode *oldNode, TreeNode *newNode)
{
    CollectionState &s = state();
    s.current_data_kind.clear();

    if (oldNode && oldNode->hasData()) {
        if (QWidget *viewer = NodeViewers::instance().viewer(oldNode)) {
            s.current_data_kind = oldNode->data()->kindCode();
            // The flag covers all nodes, so the old node is also written when only another one has
            // pending edits. A failed save does not stop the switch: the hidden viewer keeps the
            // edit for SaveSelectedNodeData to retry.
            if (s.data_changed)
                SaveNodeData(oldNode);
            viewer->hide();
        }
    }

    // A kind chosen for one node is never offered for the next.
    data_kind_box->setCurrentIndex(-1);
    setKindControlsEnabled(false);

    if (newNode && newNode->hasData()) {
        const QString kind = newNode->data()->kindCode();
        s.current_data_kind = kind;
        const DataKind k = DataKindFromCode(kind);
        bool loaded = false;
        QWidget *viewer = nullptr;
        // The pointer of the kind is valid even after a failed load, since the creator sets it
        // before the loader returns false.
        if (k == DataKind::PlainText) {
            loaded = LoadPlainText(newNode);
            viewer = current_plain_viewer;
        } else if (k == DataKind::RichText) {
            loaded = LoadRichText(newNode);
            viewer = current_rich_viewer;
        } else if (k == DataKind::Images) {
            loaded = LoadImages(newNode);
            viewer = current_image_pane;
        }
        if (viewer) {
            // Hiding the viewer of a failed load also makes SwitchKindButtons below treat the node
            // as having nothing on screen.
            viewer->setVisible(loaded);
            if (loaded)
                viewer->raise();
        }
        main_window->findt->setVisible(loaded && k != DataKind::Images && k != DataKind::None);
        if (loaded && k == DataKind::PlainText && current_plain_viewer->document()->isEmpty())
            ApplyConfiguredFont(current_plain_viewer, k);
        if (loaded && k == DataKind::RichText && current_rich_viewer->document()->isEmpty())
            ApplyConfiguredFont(current_rich_viewer, k);
    }

    // The kind of the node left stays in current_data_kind; the buttons go by what is on screen.
    SwitchKindButtons(ShownViewerOf(newNode));

    // Only a node with neither children nor data may be given a kind. The box was reset above, so
    // this enables the box alone.
    if (newNode && newNode->childCount() == 0 && !newNode->hasData())
        setKindControlsEnabled(true);

    WriteTreeFileIfChanged();
}

bool SaveNodeData(TreeNode *node, bool writeTree)
{
    if (!node || !node->hasData())
        return true;
    CollectionState &s = state();
    QWidget *viewer = NodeViewers::instance().viewer(node);
    // Without a viewer there is nothing in memory to write, and the file stays as it is.
    if (!viewer)
        return true;
    const QString kind = node->data()->kindCode();
    // A name that is not a plain file name (a reference reaching outside Res) is never written to,
    // nor a damaged file that could not be copied aside: the data gets a fresh name, as data never
    // saved does.
    if (dataFilePath(node).isEmpty() || !MayWriteOver(dataFilePath(node))) {
        const QString name = CollectionFolder::newDataFileName(s.current_collection_path, kind);
        collection_model().setDataFileName(node, name);
    }
    // Resolved again because the name may just have been replaced.
    const QString path = dataFilePath(node);
    QDir().mkpath(CollectionFolder::resPath(s.current_collection_path));

    QByteArray bytes;
    // The casts rely on the viewer having been created for this same kind; a new kind needs a
    // matching creator and a case here.
    switch (DataKindFromCode(kind)) {
    case DataKind::PlainText: {
        const auto *plain = static_cast<QPlainTextEdit *>(viewer);
        bytes = WritePlainTextFile(FromQFont(plain->font(), plain->palette().color(QPalette::Text)), plainLines(plain));
        break;
    }
    case DataKind::RichText:
        bytes = DocumentToRtf(static_cast<QTextEdit *>(viewer)->document());
        break;
    case DataKind::Images:
        bytes = WritePictureRecords(paneRecords(static_cast<TScrool *>(viewer)));
        break;
    case DataKind::None:
        return true;
    }
    // On failure the function leaves before the unsaved marks are cleared, so the edit stays
    // pending.
    if (const int code = WriteFileWhole(path, bytes)) {
        ShowFileError(code, path);
        return false;
    }
    NodeViewers::instance().setUnsaved(node, false);
    // Computed after this node's mark is cleared: with two nodes pending, saving one leaves the
    // flag set for the other.
    s.data_changed = !NodeViewers::instance().unsavedNodes().isEmpty();
    if (writeTree)
        WriteTreeFileIfChanged();
    return true;
}

bool SaveSelectedNodeData(bool writeTree)
{
    // A data save may write the tree too, and then with the caption being typed.
    CommitTreeEditor();
    TreeNode *selected = tree_view ? collection_model().nodeFromIndex(tree_view->currentIndex()) : nullptr;
    bool ok = SaveNodeData(selected, writeTree);
    // Nodes left while their save failed are tried again with the next save; the selected one
    // was just tried, and a second failure would only repeat its message.
    for (TreeNode *node : NodeViewers::instance().unsavedNodes()) {
        // The save stands left of && so that it runs even after an earlier failure; swapped, one
        // failed node would keep the rest from being saved.
        if (node != selected)
            ok = SaveNodeData(node, writeTree) && ok;
    }
    return ok;
}

void ExportNodeData()
{
    if (!tree_view)
        return;
    TreeNode *node = collection_model().nodeFromIndex(tree_view->currentIndex());
    if (!node || !node->hasData())
        return;
    // The export takes what the viewer holds, unsaved edits included, and leaves the node's own
    // file and its unsaved mark alone.
    QWidget *viewer = NodeViewers::instance().viewer(node);
    if (!viewer)
        return;
    QString filter, ext;
    QByteArray bytes;
    switch (DataKindFromCode(node->data()->kindCode())) {
    case DataKind::PlainText:
        filter = QStringLiteral("Текстовые файлы|*.txt|Все файлы|*.*");
        ext = QStringLiteral("*.txt");
        // Just the lines are passed, so font and colour do not reach the exported text.
        bytes = WritePlainTextExport(plainLines(static_cast<QPlainTextEdit *>(viewer)));
        break;
    case DataKind::RichText:
        filter = QStringLiteral("Файлы RTF|*.rtf|Все файлы|*.*");
        ext = QStringLiteral("*.rtf");
        bytes = DocumentToRtf(static_cast<QTextEdit *>(viewer)->document());
        break;
    case DataKind::Images: {
        const auto *pane = static_cast<TScrool *>(viewer);
        if (pane->selectedIndex() < 0)
            return;
        filter = QStringLiteral("Файлы PNG|*.png|Все файлы|*.*");
        ext = QStringLiteral("*.png");
        // The picture is exported as displayed, not as its source copy.
        bytes = pngBytes(pane->displayedImage(pane->selectedIndex()));
        break;
    }
    case DataKind::None:
        return;
    }
    const QString path = dialogs().saveFile(tx(Txt::save_to_file_title), filter, settings().path_data, ext);
    if (path.isEmpty())
        return;
    if (const int code = WriteFileWhole(path, bytes))
        ShowFileError(code, path);
}

void LoadPictureCommand()
{
    TScrool *pane = qobject_cast<TScrool *>(ShownViewer());
    // Checked before the dialog, so the user is not asked for a file that could not be added.
    if (!pane || pane->count() >= TScrool::kCapacity)
        return;
    const QString path = dialogs().openPicture(tx(Txt::load_picture_title),
                                               QStringLiteral("Файлы изображений|*.png;*.jpg;*.bmp|Все файлы|*.*"),
                                               QDir::current().filePath(QStringLiteral("DataA")),
                                               QStringLiteral("*.png"));
    if (path.isEmpty())
        return;
    QString error;
    // A refusal with an empty error text is passed over in silence.
    if (pane->LoadPictureFile(path, &error))
        MarkDataChanged(pane);
    else if (!error.isEmpty())
        dialogs().message(error);
}
