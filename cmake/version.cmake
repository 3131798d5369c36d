# SPDX-License-Identifier: MIT
# The project's version as a header, version.h, for every target of the build:
# `#include "version.h"` gives qp::kVersion.
set(QP_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${QP_GENERATED_DIR}/version.h @ONLY)
include_directories(${QP_GENERATED_DIR})
