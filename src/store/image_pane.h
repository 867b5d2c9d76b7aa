#pragma once

#include "formats/fontspec.h"

#include <QImage>
#include <QScrollArea>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class PictureControl;
class QMenu;

// The image pane of a picture node: its pictures one below the other, and four lists indexed by
// the picture's position (0 = topmost), always of the same length.
class ImagePane : public QScrollArea {
    Q_OBJECT
public:
    // A position is an 8-bit signed number in the data files.
    static constexpr int kCapacity = 127;
    static constexpr int kTopMargin = 1;
    static constexpr int kGap = 2;
    static constexpr int kLeftEdge = 1;

    // The items of the popup menu, in their order.
    enum class MenuItem { MoveUp, MoveDown, SizeText, Delete, Copy };

    explicit ImagePane(QWidget *parent = nullptr);

    // Appends the picture at its natural size below the last one; false for a null picture or a
    // full pane.
    bool addPicture(const QImage &picture);
    // Loads a PNG, JPEG or BMP file, recognised by its content, and adds it. False with the
    // reason in error when the file is no such picture or a picture over the limits of a picture
    // file (PictureLimits); false with an empty error when the pane is full.
    bool loadPictureFile(const QString &path, QString *error);
    // The same for a picture from the clipboard, within the same limits.
    bool addPastedPicture(const QImage &picture, QString *error);
    // Ctrl+V: the clipboard's picture, or the picture files copied in a file manager, added as
    // the user's edit (picturesAdded), or why not (refused).
    void pastePictures();

    // The click handler of every picture: select, move the selection, or unselect.
    void selectPicture(PictureControl *control);
    // The picture at index becomes the selected one, scrolled into view; nothing while the
    // selection is locked.
    void moveSelection(int index);
    // Every item of the popup menu acts on the selected picture.
    void editPictures(MenuItem item);
    // Redraws the picture at width x height from its source copy (made now when missing). With
    // restack the pictures below move to stay 2 pixels apart; otherwise they keep their places.
    bool resizePicture(int index, int width, int height, bool restack);
    // The same with the picture already redrawn from the source copy at its new size.
    bool setResizedPicture(int index, const QImage &picture, bool restack);
    // Shows a quick stand-in while the redrawn picture is still being computed; the lists and the
    // pictures below stay as they are.
    bool showPreview(int index, const QImage &picture);
    // Before the pictures are read: see picturesWanted().
    void settlePictures() { emit picturesWanted(); }
    // Writes a line of text at the picture's top-left corner and records text and font.
    bool drawImageText(const FontSpec &font, int index, const QString &text);
    bool drawImageText(const QFont &font, const QColor &color, int index, const QString &text);

    // For the zoom window and the data file: keep the picture as it is now as its source copy.
    bool makeSourceCopy(int index);
    // Shows the source copy again at its own size and restacks the pictures below.
    bool restoreSourcePicture(int index);
    // Removes the text: the picture is redrawn from its source copy at its current size, without
    // restacking, and its text and font entries are emptied.
    bool clearImageText(int index);

    int count() const { return int(m_pictures.size()); }
    QImage displayedImage(int index) const;
    std::optional<QImage> sourceCopy(int index) const;
    QString imageText(int index) const;
    // The text font description of the picture's text; empty without a text.
    QString textFont(int index) const;
    int selectedIndex() const { return m_selected; }
    PictureControl *pictureControl(int index) const;
    QMenu *popupMenu() const { return m_menu; }

    // A read-only pane offers no popup menu and takes no new picture.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // Clicks leave the selection alone while this answers true (the zoom window is visible).
    void setSelectionLock(std::function<bool()> locked) { m_selectionLocked = std::move(locked); }

signals:
    void selectionChanged(int index);
    // The "size/text" item with a selected picture: open the zoom window on it.
    void sizeTextRequested(int index);
    void pictureResized(int index);
    void pictureMoved(int from, int to);
    void pictureRemoved(int index);
    // A text was written on the picture (drawImageText).
    void textDrawn(int index);
    // The pictures are about to be read (saved, exported, copied): whoever still computes one
    // puts it in place now.
    void picturesWanted();
    // Pictures the user brought were added at the end (pasted or dropped).
    void picturesAdded();
    // What the user brought was not taken, in words to show quietly.
    void refused(const QString &why);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    // As in a list: Up and Down move the selection to the neighbouring picture, Home and End to
    // the first and the last.
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool valid(int index) const { return index >= 0 && index < count(); }
    // The files in order, as LOAD_IM loads each, until the pane is full.
    void addPictureFiles(const QStringList &paths);
    void copySelectedPicture();
    // False, with the reason in error, for a picture of this size that the pane's data file
    // could not hold beside the pictures it has.
    bool fitsLimits(QSize size, const QString &path, QString *error) const;
    // Swaps the selected picture with its neighbour; upper is the higher of the two.
    void swapWithNext(int upper);
    void deletePicture(int index);
    void restackFrom(int index);
    void updateExtent();

    QWidget *m_content = nullptr;
    QMenu *m_menu = nullptr;
    std::vector<PictureControl *> m_pictures;
    std::vector<std::optional<QImage>> m_sources;
    QStringList m_texts;
    QStringList m_fonts;
    int m_selected = -1;
    std::function<bool()> m_selectionLocked;
    bool m_readOnly = false;
};
