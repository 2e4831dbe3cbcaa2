#include "core/error.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/module_identity.h"

namespace scrivlet {
namespace {

Error runtimeError(std::int32_t number, const char16_t* description) {
  return Error(number, moduleIdentity().baseName, description);
}

}  // namespace

Error::Error(std::int32_t number, String source, String description)
    : number_(number),
      source_(std::move(source)),
      description_(std::move(description)),
      what_(toUtf8(description_)) {}

Error invalidCallError() { return runtimeError(5, u"Invalid procedure call or argument"); }
Error overflowError() { return runtimeError(6, u"Overflow"); }
Error outOfMemoryError() { return runtimeError(7, u"Out of memory"); }
Error subscriptError() { return runtimeError(9, u"Subscript out of range"); }
Error objectNotSetError() {
  return runtimeError(91, u"Object variable or With block variable not set");
}
Error duplicateKeyError() {
  return runtimeError(457, u"This key is already associated with an element of this collection");
}
Error cannotCreateObjectError() { return runtimeError(429, u"ActiveX component can't create object"); }

Error caughtError() {
  try {
    throw;
  } catch (const Error& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return outOfMemoryError();
  } catch (const std::length_error&) {
    return outOfMemoryError();
  } catch (...) {
    return invalidCallError();
  }
}

}  // namespace scrivlet
