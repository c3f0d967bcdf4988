#include "runtime/printer.h"

#include <cairo-pdf.h>
#include <cairo-tee.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/desktop.h"
#include "runtime/desktop_hooks.h"
#include "runtime/errors.h"
#include "runtime/folders.h"
#include "runtime/graphics_target.h"
#include "runtime/printer_state.h"
#include "runtime/runtime.h"
#include "runtime/text.h"

namespace {

using rt::SurfacePtr;

constexpr double Points(double mm) { return mm / 25.4 * 72; }

PrinterState& Printer() { return *CurrentRuntime().printer; }

rt::GraphicsState DefaultPrinterGraphics() {
  rt::GraphicsState g;
  g.scaleMode = rt::ScaleMode::Dots;
  g.fontName = "ＭＳ 明朝";
  g.fontSize = 10;
  g.foreground = 0;
  g.background = 0xFFFFFF;
  return g;
}

// Called from inside cairo, which no exception may cross: memory that runs out
// is cairo's status, which the page's or the document's end then refuses.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
}

using CairoPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

CairoPtr NewContext(cairo_surface_t* surface) { return CairoPtr(cairo_create(surface), cairo_destroy); }

// A document whose writing ran out of memory is refused as such.
void RefuseIfDocumentOutOfMemory(cairo_surface_t* surface) {
  if (cairo_surface_status(surface) == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
}

// A PDF document of pages of `sheet` writing into `sink`.
SurfacePtr NewPdf(const rt::Sheet& sheet, std::string* sink, std::string_view title) {
  SurfacePtr pdf = rt::SurfaceOrRefuse(SurfacePtr(cairo_pdf_surface_create_for_stream(
      AppendBytes, sink, Points(sheet.paperWidthMm), Points(sheet.paperHeightMm))));
  const std::string utf8 = rt::Cp932ToUtf8(title);
  if (!utf8.empty())
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_TITLE, utf8.c_str());
  return pdf;
}

SurfacePtr NewPage(const rt::Sheet& sheet) {
  const cairo_rectangle_t paper{0, 0, Points(sheet.paperWidthMm), Points(sheet.paperHeightMm)};
  return rt::SurfaceOrRefuse(SurfacePtr(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &paper)));
}

// A fresh page of the open document: what is drawn goes into its recording and
// into the PDF at once.
void OpenPage(PrinterState& p) {
  p.page = NewPage(p.sheet);
  p.drawing = rt::SurfaceOrRefuse(SurfacePtr(cairo_tee_surface_create(p.page.get())));
  cairo_tee_surface_add(p.drawing.get(), p.pdf.get());
  rt::RefuseUnlessMade(p.drawing.get());
}

void DropPage(PrinterState& p) {
  p.drawing.reset();
  p.page.reset();
  p.pageOpen = false;
  p.pageDrawn = false;
}

void DropDocument(PrinterState& p) {
  DropPage(p);
  p.pdf.reset();
  p.pdfBytes.clear();
  p.pdfBytes.shrink_to_fit();
  p.documentOpen = false;
  p.documentName.clear();
  p.pagesWritten = 0;
}

void OpenDocument(PrinterState& p, std::string_view name) {
  DropDocument(p);
  p.documentName = name;
  p.pdf = NewPdf(p.sheet, &p.pdfBytes, name);
  p.documentOpen = true;
}

// Ends the open page of the PDF when something was drawn on it. Memory that
// runs out on the way drops the document and is refused.
void FlushPage(PrinterState& p) {
  if (!p.pageOpen) return;
  if (p.pageDrawn) {
    const rt::LibraryAllocations inCairo;
    cairo_surface_show_page(p.pdf.get());
    ++p.pagesWritten;
  }
  DropPage(p);
  if (cairo_surface_status(p.pdf.get()) == CAIRO_STATUS_NO_MEMORY) {
    DropDocument(p);
    throw std::bad_alloc();
  }
  rt::RefuseIfALibraryTookTheReserve();
}

std::string HostFolder(const PrinterState& p) {
  if (p.folder.empty()) return ".";
  std::string folder = rt::HostPath(p.folder);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// A folder as the user knows it (UTF-8, ending in "/"), not "." for the current one.
std::string ShownFolder(const std::string& folder) {
  std::error_code ec;
  const std::string shown = std::filesystem::absolute(folder + "/", ec).lexically_normal().string();
  return ec ? folder + "/" : shown;
}

// On the desktop a printed document goes to the bound printer as well.
void SendToPrinter(PrinterState& p, const std::string& pdfPath, std::string_view title,
                   std::source_location where) {
  if (p.desktop || rt::DesktopActive()) rt::DesktopCalls().sendToPrinter(p, pdfPath, title, where);
}

// Writes a finished PDF as the next "print-NNN.pdf", names it in the transcript and
// prints it. `title` (CP932) names the print job; empty: the file's name.
void WritePrinted(PrinterState& p, std::string_view pdfBytes, std::string_view title,
                  std::source_location where) {
  std::string name;
  const std::string folder = HostFolder(p);
  const int error = rt::WriteFileNumbered(folder, "print-", ".pdf", p.nextNumber, pdfBytes, name);
  if (error != 0) RtRaiseOnFile(error, rt::Utf8ToCp932(ShownFolder(folder)), where);
  ++p.nextNumber;
  RtNote("[print] " + name);
  // The desktop has no transcript to name the file: the program says where it went.
  if (rt::DesktopActive()) p.unsaid.push_back({name, rt::Utf8ToCp932(ShownFolder(folder))});
  SendToPrinter(p, folder + "/" + name, title.empty() ? std::string_view(name) : title, where);
}

}  // namespace

PrinterState::PrinterState() : gfx(DefaultPrinterGraphics()) {}
PrinterState::~PrinterState() {
  drawing.reset();
  page.reset();
  pdf.reset();
}

namespace rt {

DrawTarget PrinterTarget() {
  PrinterState& p = Printer();
  DrawTarget t;
  t.id = RtWindowId::Printer;
  t.gfx = &p.gfx;
  t.surface = p.pageOpen ? p.drawing.get() : nullptr;
  t.pixels = false;
  t.printer = true;
  t.deviceDpi = kPdfDpi;
  t.originX = Points(p.sheet.leftMm);
  t.originY = Points(p.sheet.topMm);
  t.unit = kPdfDpi * InchesPerUnit(p.gfx.scaleMode, kPrinterDpi);
  t.drawn = &p.pageDrawn;
  return t;
}

SurfacePtr PrinterPagePicture() {
  PrinterState& p = Printer();
  if (!p.pageOpen) return nullptr;
  const double scale = kScreenDpi / kPdfDpi;
  const int width = static_cast<int>(Points(p.sheet.paperWidthMm) * scale + 0.5);
  const int height = static_cast<int>(Points(p.sheet.paperHeightMm) * scale + 0.5);
  SurfacePtr image = rt::SurfaceOrRefuse(SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)));
  const CairoPtr cr = NewContext(image.get());
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_scale(cr.get(), scale, scale);
  cairo_set_source_surface(cr.get(), p.page.get(), 0, 0);
  cairo_paint(cr.get());
  rt::RefuseIfOutOfMemory(cr.get());
  return image;
}

void PrintPicture(cairo_surface_t* image, std::source_location where) {
  PrinterState& p = Printer();
  const rt::Sheet& sheet = p.sheet;
  const double width = cairo_image_surface_get_width(image);
  const double height = cairo_image_surface_get_height(image);
  const double scale = std::min(Points(sheet.printableWidthMm) / width,
                                Points(sheet.printableHeightMm) / height);
  std::string bytes;
  {
    SurfacePtr pdf = NewPdf(sheet, &bytes, "");
    {
      const CairoPtr cr = NewContext(pdf.get());
      cairo_translate(cr.get(), Points(sheet.leftMm), Points(sheet.topMm));
      cairo_scale(cr.get(), scale, scale);
      cairo_set_source_surface(cr.get(), image, 0, 0);
      cairo_paint(cr.get());
    }
    cairo_surface_show_page(pdf.get());
    cairo_surface_finish(pdf.get());
    RefuseIfDocumentOutOfMemory(pdf.get());
  }
  WritePrinted(p, bytes, "", where);
}

void SetPrinterFolder(std::string_view folder) { Printer().folder = folder; }

}  // namespace rt

bool RtPrinterSetup(std::string_view printerName, std::source_location) {
  PrinterState& p = Printer();
  p.printerName = printerName;
  p.sheet = rt::Sheet();
  if (p.desktop) rt::DesktopCalls().forgetChosenPrinter(p);
  return true;
}

bool RtSelectPrinter(std::source_location) {
  if (!rt::DesktopActive()) return true;
  return rt::DesktopCalls().selectPrinter(Printer());
}

double RtDeviceCaps(int index) {
  // Whole millimetres, as a device reports its size; the tolerance keeps a size
  // computed from points from losing a millimetre to rounding.
  constexpr double kTolerance = 1e-6;
  const rt::Sheet& sheet = Printer().sheet;
  switch (index) {
    case kCapPrintableWidthMm:
      return std::floor(sheet.printableWidthMm + kTolerance);
    case kCapPrintableHeightMm:
      return std::floor(sheet.printableHeightMm + kTolerance);
    default:
      return 0;
  }
}

void RtPrinterStartDoc(std::string_view documentName, std::source_location) {
  OpenDocument(Printer(), documentName);
}

void RtPrinterStartPage(std::source_location) {
  PrinterState& p = Printer();
  if (!p.documentOpen) OpenDocument(p, "");
  FlushPage(p);
  OpenPage(p);
  p.pageOpen = true;
  p.gfx.x = 0;
  p.gfx.y = 0;
}

void RtPrinterEndPage(std::source_location) {
  PrinterState& p = Printer();
  if (p.documentOpen) FlushPage(p);
}

void RtPrinterEndDoc(std::source_location where) {
  PrinterState& p = Printer();
  if (!p.documentOpen) return;
  FlushPage(p);
  {
    const rt::LibraryAllocations inCairo;
    cairo_surface_finish(p.pdf.get());
  }
  const cairo_status_t status = cairo_surface_status(p.pdf.get());
  const bool written = p.pagesWritten > 0 && status == CAIRO_STATUS_SUCCESS;
  const std::string bytes = std::move(p.pdfBytes);
  const std::string title = p.documentName;
  DropDocument(p);
  if (status == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
  if (written) WritePrinted(p, bytes, title, where);
}

void RtPrinterAbort() { DropDocument(Printer()); }

std::vector<RtPrintedFile> RtTakePrintedFiles() { return std::exchange(Printer().unsaid, {}); }

void RtPrinterRelease() {
  PrinterState& p = Printer();
  DropDocument(p);
  p.gfx = DefaultPrinterGraphics();
}
