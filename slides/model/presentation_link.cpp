/*
 * Holds one by-value copy of the registered link, plus a flag that decides whether callers see it.
 */
#include "slides/model/presentation_link.h"

namespace {

QbPresentationLink g_link = {};
bool g_linked = false;

}  // namespace

void QbSetCurrentPresentation(const QbPresentationLink* link) {
  g_linked = link != nullptr;
  g_link = link ? *link : QbPresentationLink{};
}

const QbPresentationLink* QbCurrentPresentation() { return g_linked ? &g_link : nullptr; }
