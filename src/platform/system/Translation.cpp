/*
 * Holds the one process-wide translator pointer; ScopedTranslator swaps it in and restores the
 * previous one, so nested scopes unwind in reverse order.
 */
#include "platform/system/Translation.h"

namespace {

TranslationService*& Installed() {
  static TranslationService* translator = nullptr;
  return translator;
}

}  // namespace

TranslationService* AfxTranslator() {
  return Installed();
}

ScopedTranslator::ScopedTranslator(TranslationService* translator) : m_previous(Installed()) {
  Installed() = translator;
}

ScopedTranslator::~ScopedTranslator() {
  Installed() = m_previous;
}
