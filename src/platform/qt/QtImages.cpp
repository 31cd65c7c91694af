/*
 * Decodes image resources into pixmaps and caches them per resource address. A hash of each
 * resource's contents is kept, so a changed resource is decoded again. Each entry holds variants
 * by scale and by blend colour and amount. A blended variant is made from the plain one of the
 * same scale, which is cached too. Resources with a dark-palette version are swapped for it before
 * lookup.
 */
#include "QtImages.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/system/Resources.h"

namespace {

// Above this many resources the cache starts again; the program has a few dozen pictures.
constexpr std::size_t kMaxCachedResources = 512;

struct Variant {
  bool hiDpi = false;
  QRgb blend = 0;
  int blendAmount = 0;  // 0..256; 0 = the plain picture
  QPixmap pixmap;
};

struct Entry {
  std::uint64_t fingerprint = 0;
  std::vector<Variant> variants;
};

struct Cache {
  std::unordered_map<const ImageResource*, Entry> entries;
  int decodes = 0;
};

Cache& cache() {
  static Cache c;
  return c;
}

// FNV-1a over len bytes, continuing from h so several fields chain into one hash.
std::uint64_t fnv1a(std::uint64_t h, const void* data, std::size_t len) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < len; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

std::uint64_t fingerprintOf(const ImageResource& image) {
  std::uint64_t h = 1469598103934665603ull;
  const int size[2] = {image.width, image.height};
  h = fnv1a(h, size, sizeof size);
  h = fnv1a(h, image.png.data(), image.png.size());
  h = fnv1a(h, image.png2x.data(), image.png2x.size());
  h = fnv1a(h, image.argb.data(), image.argb.size() * sizeof(std::uint32_t));
  return h;
}

// Tries the 2x PNG first when asked, then the 1x PNG, then raw pixels. A zero size, or fewer words
// than width times height, gives a null image; for example, 16x16 needs at least 256 words.
QImage decode(const ImageResource& image, bool hiDpi) {
  ++cache().decodes;
  if (hiDpi && !image.png2x.empty()) {
    QImage img = QImage::fromData(image.png2x.data(), static_cast<int>(image.png2x.size()));
    if (!img.isNull()) {
      img.setDevicePixelRatio(2.0);
      return img;
    }
  }
  if (!image.png.empty())
    return QImage::fromData(image.png.data(), static_cast<int>(image.png.size()));
  if (image.width <= 0 || image.height <= 0) return {};
  const auto needed =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  if (image.argb.size() < needed) return {};
  // The pixels are 0xAARRGGBB words, the layout of Format_ARGB32; copy so the image owns them.
  QImage img(image.width, image.height, QImage::Format_ARGB32);
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.argb.data() + static_cast<std::size_t>(y) * image.width, image.width,
                reinterpret_cast<QRgb*>(img.scanLine(y)));
  return img;
}

QPixmap blend(QPixmap source, const QColor& colour, int amount) {
  QPainter painter(&source);
  painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
  // The amount is in 256ths, so 128 paints the colour at half opacity. SourceAtop keeps
  // transparent pixels transparent.
  painter.setOpacity(amount / 256.0);
  painter.fillRect(QRect(QPoint(0, 0), source.deviceIndependentSize().toSize()), colour);
  painter.end();
  return source;
}

Entry& entryFor(const ImageResource& image) {
  auto& entries = cache().entries;
  const std::uint64_t fingerprint = fingerprintOf(image);
  auto it = entries.find(&image);
  // A changed fingerprint drops every variant of that resource.
  if (it != entries.end() && it->second.fingerprint != fingerprint) it->second = Entry{};
  if (it == entries.end()) {
    // Reaching the limit drops every entry, not just one.
    if (entries.size() >= kMaxCachedResources) entries.clear();
    it = entries.emplace(&image, Entry{}).first;
  }
  it->second.fingerprint = fingerprint;
  return it->second;
}

QPixmap variant(const ImageResource& image, qreal dpr, QRgb colour, int amount) {
  // 2x is used only when a 2x PNG exists; otherwise high-DPI requests share the 1x variants.
  const bool hiDpi = dpr > 1.0 && !image.png2x.empty();
  Entry& entry = entryFor(image);
  for (const Variant& v : entry.variants)
    if (v.hiDpi == hiDpi && v.blendAmount == amount && (amount == 0 || v.blend == colour))
      return v.pixmap;
  QPixmap plain;
  for (const Variant& v : entry.variants)
    if (v.hiDpi == hiDpi && v.blendAmount == 0) plain = v.pixmap;
  if (plain.isNull()) {
    plain = QPixmap::fromImage(decode(image, hiDpi));
    // For amount 0, the plain pixmap is pushed below as the result, so it is added here only for
    // blended requests.
    if (amount != 0) entry.variants.push_back(Variant{hiDpi, 0, 0, plain});
  }
  QPixmap result = amount == 0 || plain.isNull() ? plain : blend(plain, QColor(colour), amount);
  entry.variants.push_back(Variant{hiDpi, colour, amount, result});
  return result;
}

}  // namespace

const ImageResource& QtImages::ForPalette(const ImageResource& image) {
  if (image.onDark == nullptr) return image;
  const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
  return dark ? *image.onDark : image;
}

QPixmap QtImages::Pixmap(const ImageResource& image, qreal dpr) {
  return variant(ForPalette(image), dpr, 0, 0);
}

QPixmap QtImages::Blended(const ImageResource& image, qreal dpr, const QColor& colour,
                          qreal amount) {
  // An amount of 0.5 gives 128 steps; values outside 0..1 are clamped to 0 or 256.
  const int steps = qBound(0, qRound(amount * 256), 256);
  return variant(ForPalette(image), dpr, colour.rgba(), steps);
}

int QtImages::DecodeCount() {
  return cache().decodes;
}

void QtImages::ClearCache() {
  cache().entries.clear();
}
