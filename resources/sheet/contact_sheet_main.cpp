// kavo_contact_sheet: reads the generated art folder back through the client's own GIF decoder and
// composes PNG sheets to look at: the cards, the buttons and small pictures, the windows, and a
// mock of the table with its controls at their layout places.
//
//   kavo_contact_sheet <art folder> <output folder>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/picture/gif_decode.h"

namespace {

// Turns a folder of generated pictures into PNG sheets that can be judged by eye. Load walks the
// manifest, decodes the GIF named by each entry and fills the two maps here: numbered resources by
// id, form pictures by name. The sheet functions then only read these maps, so Load must succeed
// before they run. The catalogue sheets flow pictures into captioned rows through Sheet, while the
// table mocks paint at fixed coordinates. Catalogue lookups through Gifs pass over an absent id,
// but the zoom sheet and the mocks use at(), which throws if a picture is missing.
struct Art {
  std::map<int, QImage> gifs;
  std::map<std::string, QImage> forms;
};

// Copies pixel by pixel into ARGB32, whose colours are not premultiplied by alpha. That matches
// what qRgba packs, so the decoded channels go in unchanged.
QImage ToQImage(const kavo::Picture& picture) {
  QImage image(picture.width(), picture.height(), QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const kavo::Rgba c = picture.at(x, y);
      image.setPixel(x, y, qRgba(c.r, c.g, c.b, c.a));
    }
  return image;
}

// Fills art from manifest.txt and stops with false at the first picture that does not decode,
// leaving the entries read before it in the maps. A repeated key replaces the earlier picture.
bool Load(const std::filesystem::path& root, Art& art) {
  std::ifstream manifest(root / "manifest.txt");
  if (!manifest) return false;
  std::string kind, key, file;
  // Entries are three words separated by white space, so neither a key nor a file name may contain
  // a space. Reading ends at the first incomplete entry.
  while (manifest >> kind >> key >> file) {
    const auto picture = kavo::DecodeGifFile(root / file);
    if (!picture) {
      std::fprintf(stderr, "kavo_contact_sheet: %s does not decode\n", file.c_str());
      return false;
    }
    // A GIF entry needs a numeric key, because std::stoi throws on anything else. Every other kind
    // is filed as a form picture under its key as text.
    if (kind == "GIF")
      art.gifs[std::stoi(key)] = ToQImage(*picture);
    else
      art.forms[key] = ToQImage(*picture);
  }
  return true;
}

// A canvas filled from the top down. The caller owns the running height, top, and passes it by
// reference to Title and Flow, which move it below what they drew. Nothing grows the image:
// whatever falls beneath its lower edge is clipped, so the height given here must leave room.
class Sheet {
 public:
  Sheet(int width, int height, QColor background) : image_(width, height, QImage::Format_ARGB32_Premultiplied) {
    image_.fill(background);
  }
  QImage& image() { return image_; }

  // Places pictures in rows, each with its caption under it.
  void Flow(const std::vector<std::pair<QString, QImage>>& items, int left, int& top, int gap = 10) {
    // The painter lives only for this call. An image takes one active painter at a time, so it
    // must be gone before the next Title or Flow opens its own.
    QPainter p(&image_);
    p.setFont(QFont("WenQuanYi Micro Hei", 9));
    int x = left, row_height = 0;
    for (const auto& [caption, picture] : items) {
      // Narrow pictures still get a cell 30 pixels wide, which leaves room for the caption.
      const int w = std::max(picture.width(), 30);
      // The right margin equals the left one. On a sheet 1300 wide with left 10 the limit is 1290:
      // thirteen cards of 86 with gap 4 start 90 apart, the last at 1090 and ending at 1176, so a
      // suit stays in one row.
      if (x + w > image_.width() - left) {
        x = left;
        top += row_height + 16 + gap;
        row_height = 0;
      }
      p.drawImage(x, top, picture);
      p.setPen(QColor(230, 230, 230));
      // The caption takes 14 pixels starting one below the picture, which fits the 16 that each
      // row adds to its height.
      p.drawText(QRect(x - 4, top + picture.height() + 1, w + 8, 14), Qt::AlignCenter, caption);
      x += w + gap;
      // Captions follow each picture's own height, but the next row starts below the tallest
      // picture of this one.
      row_height = std::max(row_height, picture.height());
    }
    // Closes the last row with a double gap to set groups apart. With pictures 118 high and gap 4,
    // top moves by 118 + 16 + 8 = 142. An empty list still moves it by 16 plus two gaps.
    top += row_height + 16 + gap * 2;
  }

  void Title(const QString& text, int left, int& top) {
    QPainter p(&image_);
    p.setFont(QFont("WenQuanYi Micro Hei", 13, QFont::Bold));
    p.setPen(QColor(255, 230, 150));
    p.drawText(left, top + 16, text);
    top += 26;
  }

 private:
  QImage image_;
};

// Pairs each picture with its id as caption, in the order of ids. Ids without a picture are left
// out silently, so callers may pass ranges with holes.
std::vector<std::pair<QString, QImage>> Gifs(const Art& art, const std::vector<int>& ids) {
  std::vector<std::pair<QString, QImage>> items;
  for (int id : ids) {
    const auto it = art.gifs.find(id);
    if (it != art.gifs.end()) items.emplace_back(QString::number(id), it->second);
  }
  return items;
}

// Both ends are included; a first above last gives an empty list.
std::vector<int> Range(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

void CardSheet(const Art& art, const std::filesystem::path& out) {
  Sheet sheet(1300, 1500, QColor(30, 90, 50));
  int top = 8;
  sheet.Title("Large faces 86×118 (code = rank + 16 × suit)", 10, top);
  // Suit 0 covers 3..15 and suit 1 covers 19..31, so the codes 16, 17 and 18 fall between two
  // suits and are drawn in the extra row below, with 70 and 71.
  for (int suit = 0; suit < 4; ++suit) sheet.Flow(Gifs(art, Range(3 + 16 * suit, 15 + 16 * suit)), 10, top, 4);
  sheet.Flow(Gifs(art, {16, 17, 18, 70, 71}), 10, top, 6);
  sheet.Title("Small faces 72×95", 10, top);
  // Small faces are numbered without holes, 13 to a suit: 301..313, then 314..326, up to 352. The
  // two extra ones follow at 353 and 354.
  for (int suit = 0; suit < 4; ++suit) sheet.Flow(Gifs(art, Range(301 + 13 * suit, 313 + 13 * suit)), 10, top, 4);
  sheet.Flow(Gifs(art, {353, 354}), 10, top, 6);
  sheet.image().save(QString::fromStdString((out / "cards.png").string()));

  Sheet fans(1300, 700, QColor(30, 90, 50));
  // A new sheet starts again from its own top.
  top = 8;
  fans.Title("Fans 260..273", 10, top);
  fans.Flow(Gifs(art, Range(260, 273)), 10, top, 4);
  fans.image().save(QString::fromStdString((out / "fans.png").string()));
}

void UiSheet(const Art& art, const std::filesystem::path& out) {
  Sheet sheet(1200, 1000, QColor(70, 50, 30));
  int top = 8;
  sheet.Title("Toolbar 150..169 (large), 283..300 (small)", 10, top);
  sheet.Flow(Gifs(art, Range(150, 169)), 10, top, 6);
  sheet.Flow(Gifs(art, Range(283, 300)), 10, top, 6);
  sheet.Title("Dialog 170..177, play 178..192, call 510..514, bank 450/451, phrases 506..509", 10, top);
  sheet.Flow(Gifs(art, Range(170, 177)), 10, top, 6);
  sheet.Flow(Gifs(art, Range(178, 192)), 10, top, 6);
  sheet.Flow(Gifs(art, {510, 511, 513, 514, 450, 451, 506, 507, 508, 509}), 10, top, 6);
  sheet.Title("Ready marks, bubbles, neutral", 10, top);
  std::vector<int> small = {280, 281, 282, 232, 235, 238, 1, 80, 81, 82};
  for (int id : Range(130, 135)) small.push_back(id);
  for (int id : Range(274, 279)) small.push_back(id);
  for (int id : {360, 361, 362, 512, 515, 516}) small.push_back(id);
  sheet.Flow(Gifs(art, small), 10, top, 6);
  sheet.Title("Portraits 240..259", 10, top);
  sheet.Flow(Gifs(art, Range(240, 259)), 10, top, 6);
  sheet.image().save(QString::fromStdString((out / "ui.png").string()));
}

// Sorts the form pictures by size onto two sheets, so that small parts are not lost among large
// windows.
void FormSheet(const Art& art, const std::filesystem::path& out) {
  std::vector<std::pair<QString, QImage>> big, small;
  for (const auto& [name, picture] : art.forms) {
    // Pictures 800 or more wide, such as the 1024 pixel bars, are passed over here; AllSheet still
    // shows them. The rest split by area: a 394 × 39 bar has 15366 pixels and counts as small.
    if (picture.width() >= 800) continue;
    (picture.width() * picture.height() > 20000 ? big : small).emplace_back(QString::fromStdString(name), picture);
  }
  Sheet parts(1400, 500, QColor(60, 70, 80));
  int top = 8;
  parts.Title("Form pictures: table parts", 10, top);
  parts.Flow(small, 10, top, 14);
  parts.image().save(QString::fromStdString((out / "forms-parts.png").string()));
  Sheet windows(1450, 1500, QColor(60, 70, 80));
  top = 8;
  windows.Title("Form pictures: windows", 10, top);
  windows.Flow(big, 10, top, 10);
  windows.image().save(QString::fromStdString((out / "forms-windows.png").string()));
}

// Every picture in one sheet: the GIF resources by id, then the form pictures by name.
void AllSheet(const Art& art, const std::filesystem::path& out) {
  // The height is a generous upper bound, cut down to the used part when the sheet is saved.
  Sheet sheet(2100, 6500, QColor(50, 60, 70));
  int top = 8;
  sheet.Title("Every GIF resource, by id", 10, top);
  std::vector<std::pair<QString, QImage>> gifs;
  for (const auto& [id, picture] : art.gifs) gifs.emplace_back(QString::number(id), picture);
  sheet.Flow(gifs, 10, top, 8);
  sheet.Title("Every form picture, by name", 10, top);
  std::vector<std::pair<QString, QImage>> forms;
  for (const auto& [name, picture] : art.forms) forms.emplace_back(QString::fromStdString(name), picture);
  sheet.Flow(forms, 10, top, 12);
  // Crops to the height that Flow reached. The minimum matters when the content overran the sheet,
  // since copy would otherwise pad the missing rows with empty pixels.
  sheet.image()
      .copy(0, 0, sheet.image().width(), std::min(top, sheet.image().height()))
      .save(QString::fromStdString((out / "contact-sheet.png").string()));
}

// Chosen pictures at three times their size, to judge edges and small text.
void ZoomSheet(const Art& art, const std::filesystem::path& out) {
  Sheet sheet(1400, 1100, QColor(30, 90, 50));
  int top = 8;
  std::vector<std::pair<QString, QImage>> items;
  for (int id : {10, 29, 62, 17, 16, 18, 310, 351, 353}) {
    // Unlike Gifs, at() throws on a missing id, so the ids in both lists of this function have to
    // be in the manifest.
    const QImage& picture = art.gifs.at(id);
    // Fast transformation repeats pixels without blending: each source pixel becomes a 3 × 3
    // block, so the edges appear exactly as drawn.
    items.emplace_back(QString::number(id),
                       picture.scaled(picture.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  }
  sheet.Flow(items, 10, top, 8);
  std::vector<std::pair<QString, QImage>> buttons;
  for (int id : {152, 153, 188, 180, 170, 284, 506, 248, 255, 243}) {
    const QImage& picture = art.gifs.at(id);
    buttons.emplace_back(QString::number(id),
                         picture.scaled(picture.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  }
  sheet.Flow(buttons, 10, top, 8);
  sheet.image().save(QString::fromStdString((out / "zoom.png").string()));
}

// The table as a player would see it in the middle of a hand.
void TableMock(const Art& art, const std::filesystem::path& out, const std::string& table_name) {
  QImage image(1024, 768, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  auto form = [&](const char* name) { return art.forms.at(name); };
  auto gif = [&](int id) { return art.gifs.at(id); };
  // A width of 0 draws the picture at its own size. Otherwise it is stretched to w × h without
  // keeping its proportions, so both must be given.
  auto put = [&](double x, double y, const QImage& picture, double w = 0, double h = 0) {
    if (w == 0)
      p.drawImage(QPointF(x, y), picture);
    else
      p.drawImage(QRectF(x, y, w, h), picture);
  };
  // The image is not cleared after it is made, so the table picture goes first and has to cover
  // it. Everything later is painted from back to front.
  put(0, 0, form(table_name.c_str()));
  // 651 + 117 = 768: the bar ends exactly at the lower edge of the table.
  put(0, 651, form("MainForm.imgDilan"));
  put(0, 0, form("MainForm.imgDinglan"));

  // Seats.
  put(10, 668, gif(240), 85, 90);
  put(7, 15, gif(251), 70, 62);
  put(350, 15, gif(243), 70, 62);
  put(693, 15, gif(256), 70, 62);
  p.setFont(QFont("WenQuanYi Micro Hei", 10));
  struct Label {
    int x, y;
    const char* text;
    QColor colour;
  };
  const Label labels[] = {
      {181, 700, "[新手] 阿星", QColor(255, 255, 255)}, {181, 724, "23600金币", QColor(255, 220, 120)},
      {181, 744, "雀士", QColor(200, 230, 255)},        {165, 15, "[高手] 小桃", QColor(255, 255, 255)},
      {165, 40, "61200金币", QColor(255, 220, 120)},    {165, 64, "雀圣", QColor(200, 230, 255)},
      {509, 15, "[] 老王", QColor(255, 255, 255)},      {509, 40, "8800金币", QColor(255, 220, 120)},
      {509, 64, "新手", QColor(200, 230, 255)},         {852, 15, "[会员] 月光", QColor(255, 255, 255)},
      {852, 40, "31050金币", QColor(255, 220, 120)},    {852, 64, "雀侠", QColor(200, 230, 255)}};
  for (const Label& l : labels) {
    p.setPen(l.colour);
    p.drawText(QRect(l.x, l.y, 161, 22), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(l.text));
  }
  put(460, 88, gif(282));

  // Toolbar, location bar, ticker, chat line, advertisement.
  const int toolbar[9][3] = {{573, 730, 150}, {648, 699, 152}, {718, 699, 154}, {788, 699, 158}, {858, 699, 161},
                             {648, 731, 162}, {718, 731, 164}, {788, 731, 166}, {858, 731, 168}};
  for (const auto& b : toolbar) put(b[0], b[1], gif(b[2]));
  p.setPen(QColor(255, 255, 200));
  p.setFont(QFont("WenQuanYi Micro Hei", 9));
  p.drawText(QRect(316, 696, 281, 13), Qt::AlignLeft | Qt::AlignVCenter, "系统：欢迎来到逐星牌！");
  p.drawText(QRect(316, 709, 281, 13), Qt::AlignLeft | Qt::AlignVCenter, "小桃：快点出牌呀～");
  put(936, 680, form("MainForm.Bird"));

  // Fans of the other seats, their last plays from the seat anchors, a pass bubble, the aces shown.
  put(10, 260, gif(272));
  put(390, 112, gif(269));
  put(800, 260, gif(265));
  const int left_play[] = {9, 25, 41};
  // A step of 19 pixels is far less than a card's width, so each card covers most of the one
  // before and leaves its left strip visible.
  for (int i = 0; i < 3; ++i) put(150 + i * 19, 310, gif(left_play[i]));
  // Lies at the place of the third card, x = 150 + 38 = 188, and is painted after it so that it
  // shows on top.
  put(150 + 2 * 19, 310, form("MainForm.imgYqkuang"));
  const int top_play[] = {12, 28, 44, 60, 16};
  for (int i = 0; i < 5; ++i) put(390 + i * 19, 190, gif(top_play[i]));
  const int own_play[] = {7, 23, 55};
  for (int i = 0; i < 3; ++i) put(500 + i * 19, 420 - 60, gif(own_play[i]));
  put(710, 330, gif(238));
  put(880, 400, gif(70));
  put(895, 400, gif(71));

  // The own hand from Left 400 in steps of 0.22 card widths at Top 566, one card raised; the
  // location bar and its buttons lie above the hand.
  const int hand[] = {17, 16, 15, 47, 62, 30, 13, 45, 59, 11, 27, 38, 53, 3};
  // The step is 0.22 × 86 = 18.92 pixels, which puts the fourteenth card at about 646. The fifth
  // card, index 4, sits 20 pixels higher than the others.
  for (int i = 0; i < 14; ++i) put(400 + 0.22 * 86 * i, i == 4 ? 546 : 566, gif(hand[i]));
  put(632, 654, form("MainForm.imgLocation"));
  put(640, 659, gif(506));
  put(640, 675, gif(509));
  put(699, 658, gif(450));
  p.setPen(QColor(255, 230, 150));
  p.setFont(QFont("WenQuanYi Micro Hei", 10));
  p.drawText(QRect(760, 664, 250, 24), Qt::AlignLeft | Qt::AlignVCenter, "欢乐场 · 第 12 桌");
  put(400, 470, gif(178));
  put(485.8, 470, gif(182));
  put(571.6, 470, gif(186));
  put(952, 629, gif(187));
  put(952, 604, gif(189));
  put(952, 579, gif(192));
  put(800, 550 - 120, form("MainForm.Time_Img"));
  p.setFont(QFont("WenQuanYi Micro Hei", 16, QFont::Bold));
  p.setPen(QColor(0, 255, 0));
  p.drawText(QRect(848, 435, 24, 24), Qt::AlignCenter, "9");
  put(10, 500, form("MainForm.Imgwealth"));
  p.setFont(QFont("WenQuanYi Micro Hei", 12, QFont::Bold));
  p.setPen(QColor(255, 255, 255));
  p.drawText(QRect(62, 504, 30, 20), Qt::AlignCenter, "×2");
  // Painting is finished before the image is written out.
  p.end();
  image.save(QString::fromStdString((out / ("table-" + table_name + ".png")).string()));
}

// The small table (0.78125) with the small card faces and toolbar, to judge them at their size.
void SmallTableMock(const Art& art, const std::filesystem::path& out) {
  // 800 / 1024, and equally 600 / 768. Multiplying a place of the large layout by it gives the
  // place on the small table.
  constexpr double s = 0.78125;
  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  auto gif = [&](int id) { return art.gifs.at(id); };
  p.drawImage(QPointF(0, 0), art.forms.at("MainForm.Pic2"));
  p.drawImage(QRectF(0, 600 - 117 * s, 800, 117 * s), art.forms.at("MainForm.imgDilan"));
  p.drawImage(QRectF(0, 0, 800, 96 * s), art.forms.at("MainForm.imgDinglan"));
  p.drawImage(QRectF(10 * s, 668 * s, 85 * s, 90 * s), gif(246));
  const int hand[] = {354, 353, 302, 328, 340, 315, 313, 339, 352, 311, 324, 337, 350, 303};
  for (int i = 0; i < 14; ++i)
    p.drawImage(QPointF(s * (400 + 0.22 * 86 * s * i), i == 3 ? 442 - 20 : 442), gif(hand[i]));
  // Places are those of the large toolbar and are scaled when drawn, but the pictures keep their
  // own size. The first button uses the same id as on the large table; the other eight take ids
  // from the small set.
  const int toolbar[9][3] = {{573, 730, 150}, {648, 699, 283}, {718, 699, 285}, {788, 699, 289}, {858, 699, 291},
                             {648, 731, 293}, {718, 731, 295}, {788, 731, 297}, {858, 731, 300}};
  for (const auto& b : toolbar) p.drawImage(QPointF(b[0] * s, b[1] * s), gif(b[2]));
  const int play[] = {316, 329, 342};
  for (int i = 0; i < 3; ++i) p.drawImage(QPointF(391 + i * 15, 328 - 40), gif(play[i]));
  p.end();
  image.save(QString::fromStdString((out / "table-small.png").string()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kavo_contact_sheet <art folder> <output folder>\n");
    return 1;
  }
  // Has to be set before the application object exists, because Qt picks its platform plugin in
  // that constructor. The offscreen platform lets the tool run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt gets only the program name, so it does not try to interpret the two folders. It keeps
  // references to both variables, which must outlive app.
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QGuiApplication app(qt_argc, qt_argv);
  // Needs the application object above. The sheets ask for this font by its family name; if it
  // cannot be loaded, Qt falls back to another font and the text may look different.
  QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");

  Art art;
  if (!Load(argv[1], art)) return 1;
  const std::filesystem::path out(argv[2]);
  std::filesystem::create_directories(out);
  AllSheet(art, out);
  CardSheet(art, out);
  UiSheet(art, out);
  FormSheet(art, out);
  ZoomSheet(art, out);
  // The same mock is painted over two table pictures; the name is part of the output file name, so
  // the second does not overwrite the first.
  TableMock(art, out, "MainForm.Pic1");
  TableMock(art, out, "MainForm.pic4");
  SmallTableMock(art, out);
  art.forms.at("MainForm.Pic2").save(QString::fromStdString((out / "pic2.png").string()));
  std::printf("sheets written to %s\n", out.string().c_str());
  return 0;
}
