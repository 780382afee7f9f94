#ifndef ITINERIX_COMPONENT_ITINERIXPROFILE_H
#define ITINERIX_COMPONENT_ITINERIXPROFILE_H

namespace itinerix {

// The component profile registered with the factory: key and value
// alternately, 17 pairs, then an empty key that ends the list. The
// conf.default values are the defaults the component binds its parameters to.
extern const char* itinerix_profile[];

}  // namespace itinerix

#endif  // ITINERIX_COMPONENT_ITINERIXPROFILE_H
