#include "diagnostics/failure_handling.h"

#include <exception>
#include <new>
#include <stdexcept>

namespace scrivlet {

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
